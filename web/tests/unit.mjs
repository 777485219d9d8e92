// Runs the unit tests compiled to WebAssembly (build-web/tests/test_*.js) under
// node, each with the tests that cannot run there filtered out, naming why.
// Usage: node unit.mjs <build-web> <native asset folder>
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';

const NATIVE_ALLOCATIONS = "the figure is the native build's: the browser's C++ library (libc++ on 32-bit " +
  'WebAssembly) allocates on a few frames of a fight where the native one does not';
const SKIPPED = {
  'SdlMixerBackendTest.PlaysOnTheDummyDevice': 'node has no audio device for SDL_mixer to open',
  'HostMessagesTest.HostThreadsMayPostWhileTheGameRuns': 'the browser build has no threads',
  'SqliteBatchTest.AGameKilledInsideABatchKeepsNoneOfItAndOneKilledAfterItKeepsAll':
    'kills a forked game process; node has no fork',
  'DeviceOpeningBackendTest.*': 'opens the sound device on a thread; the browser build has none (it opens Web Audio at once)',
  'ScriptRunTest.TypeGoesIntoATextFieldAndFailsOnAnythingElse': "GoogleTest's stderr capture does not reach node's stderr",
  'ScriptRunTest.AFailedStepNeverEchoesRawControlBytes': "GoogleTest's stderr capture does not reach node's stderr",
  'ScriptDumpTest.ADumpThatCannotBeWrittenFailsTheStep': 'node has no /dev/full (and the stderr capture does not reach it)',
  'LogSink.HeldLinesSurviveEveryEndOfTheProcess': 'ends forked processes; node has no fork',
  'LogSink.AFullSinkIsReportedOnceOnStderr': 'writes to /dev/full from a forked process; node has neither',
  'Readme.TheAutoplayExamplePrintsWhatTheReadmeShows': 'starts the game as a child process',
  'FightAllocationTest.*': NATIVE_ALLOCATIONS,
  'ScreenFightAllocationTest.*': NATIVE_ALLOCATIONS,
};

const [buildDir, assets] = process.argv.slice(2).map((dir) => path.resolve(dir));
// The scripted runs start the native game beside its assets (make test-web builds it).
const native = path.join(path.dirname(assets), 'tapbrawl');
if (!existsSync(native)) {
  SKIPPED['ScriptedRunTest.*'] = `they run the native game, and ${native} is not built (cmake --build build --target tapbrawl)`;
}
const testsDir = path.join(buildDir, 'tests');
const binaries = readdirSync(testsDir).filter((name) => /^test_.*\.js$/.test(name)).sort();
if (binaries.length === 0) throw new Error(`no unit tests in ${testsDir} (cmake --build ${buildDir} --target web_tests)`);
for (const [name, why] of Object.entries(SKIPPED)) console.log(`skipped ${name}: ${why}`);
console.log('skipped whole files: HeadlessRunTest (starts the game as a child process), ' +
            'SqlitePrefsTest (forks lock holders, drops root capabilities)');

const env = {
  ...process.env,
  TAPBRAWL_ASSETS: assets,
  // Both weights read the packaged regular subset: the tests measure text, not its weight.
  TAPBRAWL_FONT: path.join(buildDir, 'package', 'fonts', 'TapBrawlSans-Regular.otf'),
};
const filter = '--gtest_filter=-' + Object.keys(SKIPPED).join(':');
let failed = 0;
for (const binary of binaries) {
  const started = Date.now();
  const run = spawnSync(process.execPath, ['--no-experimental-fetch', path.join(testsDir, binary), filter, '--gtest_brief=1'],
                        { env, encoding: 'utf8', cwd: testsDir });
  const summary = (run.stdout.match(/^\[  PASSED  \] .*$/m) || ['(no summary)'])[0];
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  if (run.status === 0) {
    console.log(`ok   ${binary.padEnd(24)} ${summary} ${seconds} s`);
  } else {
    failed += 1;
    console.log(`FAIL ${binary.padEnd(24)} exit ${run.status}\n${run.stdout}\n${run.stderr}`);
  }
}
process.exit(failed === 0 ? 0 : 1);
