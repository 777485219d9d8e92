// Runs inside each unit test under node (emscripten --pre-js): the tests read
// their settings from the environment, which emscripten does not pass on by itself.
Module.preRun = Module.preRun || [];
Module.preRun.push(function passEnvironment() {
  for (const name of ['TAPBRAWL_ASSETS', 'TAPBRAWL_FONT', 'HOME', 'TMPDIR', 'XDG_DATA_HOME', 'GTEST_FILTER']) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
});
