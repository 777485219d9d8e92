// The web build's browser tests: `make test-web` (or `node run.mjs <build-web>`).
// Each test opens the page served from 127.0.0.1 in chromium (or Firefox,
// TAPBRAWL_BROWSER=firefox) at a phone's size and plays it by touch, asking
// the game where its widgets are.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  serve, launch, openGame, ask, shown, isShown, saved, unsavedPaths, until, waitForLine, meanDifference,
} from './browser.mjs';

const buildDir = path.resolve(process.argv[2] || process.env.TAPBRAWL_WEB_BUILD || '../../build-web');
const INTRO_BUTTON = 'ZanfoDailyPanel/letMe';
const TO_BATTLE = 'mainuiPanel/toBattleTouch';
const GAUGE = 'mainuiPanel/power/powerTouch';
// A new player's first blow is guided: the tap lands on the guide's target.
const GUIDED_TAP = 'PlayerGuidePanel/djpmTarget';

let server;
const profiles = [];
function freshProfile() {
  const dir = mkdtempSync(path.join(tmpdir(), 'tapbrawl-chromium-'));
  profiles.push(dir);
  return dir;
}

before(async () => {
  assert.ok(existsSync(path.join(buildDir, 'tapbrawl.wasm')), `no web build in ${buildDir} (make web)`);
  server = await serve(buildDir);
});
after(() => {
  server?.close();
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true });
});

// The native game's picture of the lobby at 540x960 after 3 s (scripts/test-web.sh draws it).
const nativeLobby = process.env.TAPBRAWL_NATIVE_LOBBY;
const LOBBY_SECONDS = 3;
const LOBBY_TOLERANCE = 4;  // mean difference per channel, of 255

// Taps once where the node at `path` is and returns how many presses the game received.
async function tapNode(page, nodePath) {
  const at = await shown(page, nodePath);
  const before = await ask(page, 'tapbrawl_presses');
  await page.touchscreen.tap(at.x, at.y);
  await new Promise((resolve) => setTimeout(resolve, 400));  // any echoed mouse press would be here by now
  return (await ask(page, 'tapbrawl_presses')) - before;
}

for (const size of [{ width: 390, height: 844, scale: 3 }, { width: 540, height: 960, scale: 1 }]) {
  test(`at ${size.width}x${size.height}@${size.scale}x the lobby fills the screen and one touch is one tap`, async () => {
    const browser = await launch(freshProfile());
    try {
      const page = await openGame(browser, server.url, size);
      await shown(page, INTRO_BUTTON);
      const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(canvas, [size.width * size.scale, size.height * size.scale], 'drawn at full resolution');
      // The browser draws on a software rasterizer here: 4 samples a pixel would cost more than the frame.
      const window = page.lines.find((line) => line.includes('SdlApp:') && line.includes(' window on '));
      assert.match(window ?? '', /window on .*(SwiftShader|llvmpipe).*, 3D scene not multisampled/);
      assert.equal(await tapNode(page, INTRO_BUTTON), 1, 'one touch, one press');
      await until('the intro to close', async () => !(await isShown(page, INTRO_BUTTON)), 10000);
      assert.ok(await isShown(page, TO_BATTLE), 'the main screen is up');
    } finally {
      await browser.close();
    }
  });
}

test('the lobby in the browser looks like the native lobby', async (t) => {
  if (!nativeLobby || !existsSync(nativeLobby)) {
    t.skip('no native screenshot (TAPBRAWL_NATIVE_LOBBY; scripts/test-web.sh draws one with the native build)');
    return;
  }
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser, server.url, { width: 540, height: 960, scale: 1 });
    await shown(page, INTRO_BUTTON);
    await until(`${LOBBY_SECONDS} s of game time`, async () => (await ask(page, 'tapbrawl_time')) >= LOBBY_SECONDS);
    const shot = await page.screenshot({ type: 'png' });
    const difference = await meanDifference(page, shot, readFileSync(nativeLobby));
    assert.equal(difference.error, undefined);
    t.diagnostic(`mean difference ${difference.mean.toFixed(2)} of 255`);
    assert.ok(difference.mean < LOBBY_TOLERANCE, `mean difference ${difference.mean.toFixed(2)} of 255`);
  } finally {
    await browser.close();
  }
});

test('a fresh profile starts as a new player, fights by touch, and keeps its progress over a reload', async () => {
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser, server.url);
    await shown(page, INTRO_BUTTON);  // only a new player sees the intro
    assert.equal(await tapNode(page, INTRO_BUTTON), 1);
    await until('the intro to close', async () => !(await isShown(page, INTRO_BUTTON)), 10000);

    assert.equal(await tapNode(page, TO_BATTLE), 1);
    const strike = await until('the first turn', async () => {
      for (const candidate of [GUIDED_TAP, GAUGE]) if (await isShown(page, candidate)) return candidate;
      return null;
    }, 30000);
    assert.equal(strike, GUIDED_TAP, 'a new player is guided through the first blow');
    assert.equal(await tapNode(page, strike), 1);
    const impact = page.lines[await waitForLine(page, /damage\.EnemyLastHp=/, 30000)];
    assert.ok(!page.lines.some((line) => line.includes('attackType is miss')), 'the guided blow lands');
    const buzzes = await page.evaluate(() => Module.tapbrawlVibrations || []);
    assert.ok(buzzes.includes(40), `the landed blow buzzed the phone (${impact}; buzzes ${buzzes})`);
    const audio = await page.evaluate(() => Module.SDL2?.audioContext?.state);
    assert.equal(audio, 'running', 'the game plays through Web Audio');
    const peak = await page.evaluate(() => window.tapbrawlPeak);
    assert.ok(peak > 0.01, `the music and the blow's sound reach Web Audio (loudest sample ${peak})`);

    await saved(page);
    const before = await ask(page, 'tapbrawl_prefs');
    assert.ok(Object.keys(before).length > 0, 'the game stored its progress');
    await page.reload({ waitUntil: 'load' });
    await shown(page, TO_BATTLE);
    assert.equal(await isShown(page, INTRO_BUTTON), false, 'a returning player skips the intro');
    const afterReload = await ask(page, 'tapbrawl_prefs');
    for (const [key, value] of Object.entries(before)) {
      assert.deepEqual(afterReload[key], value, `${key} survives the reload`);
    }
  } finally {
    await browser.close();
  }
});

test('an advert plays in the canvas and rewards the player when watched to the end', async () => {
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser, server.url + '?scene=AdTestScene&ads=always');
    assert.equal(await tapNode(page, 'adTestPage/shiPin'), 1);
    await until('the advert overlay', async () => (await ask(page, 'tapbrawl_advert')).showing, 5000);
    await until('the advert to end', async () => !(await ask(page, 'tapbrawl_advert')).showing, 15000);
    await waitForLine(page, /Rewarded adID/, 2000);
  } finally {
    await browser.close();
  }
});

// Stores a preference through the page's hook, as `tapbrawl prefs set` does.
function setPref(page, key, type, value) {
  return ask(page, 'tapbrawl_set_pref', key, type, value);
}

// Waits until IndexedDB holds exactly what the data folder holds.
function copiedToIndexedDb(page) {
  return until('the data folder in IndexedDB', async () => (await unsavedPaths(page)).length === 0, 10000);
}

// The game's frames stop, so nothing is copied at the end of one: only the
// page's own handlers can save what changes now.
function stopFrames(page) {
  return page.evaluate(() => Module.pauseMainLoop());
}

// Ways of leaving the page right after a change.
const LEAVING = [
  { how: 'reloads the page', leave: (page) => page.reload({ waitUntil: 'load' }).then(() => page) },
  {
    how: 'closes the tab',
    leave: async (page, browser) => {
      await page.close({ runBeforeUnload: false });
      return openGame(browser, server.url);
    },
  },
];

for (const { how, leave } of LEAVING) {
  test(`a change the game reported saved survives when the player ${how} at once`, async () => {
    const browser = await launch(freshProfile());
    try {
      let page = await openGame(browser, server.url);
      await shown(page, INTRO_BUTTON);
      assert.ok(!page.lines.some((line) => line.includes('journal mode')), 'the store runs in the journal mode it asks for');
      // A first value, copied at the end of its frame; then a second that only leaving the page can copy.
      assert.deepEqual(await setPref(page, 'webTest.value', 'int', '1'), { saved: true, why: '' });
      await copiedToIndexedDb(page);
      await stopFrames(page);
      assert.deepEqual(await setPref(page, 'webTest.value', 'int', '2'), { saved: true, why: '' });
      page = await leave(page, browser);
      await shown(page, TO_BATTLE);  // the intro was shown once: the player now returns to the lobby
      assert.equal((await ask(page, 'tapbrawl_prefs'))['webTest.value'], 2);
      assert.ok(!page.lines.some((line) => line.includes('tapbrawl: sav')), page.lines.join('\n'));
    } finally {
      await browser.close();
    }
  });
}

test('hiding the page copies the data folder to IndexedDB at once', async () => {
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser, server.url);
    await shown(page, INTRO_BUTTON);
    await copiedToIndexedDb(page);
    await stopFrames(page);
    await setPref(page, 'webTest.hidden', 'string', 'kept');
    assert.deepEqual(await unsavedPaths(page), ['/data/prefs.sqlite3']);
    // A headless page is never hidden by itself: it is told it is.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await copiedToIndexedDb(page);
    await saved(page);
  } finally {
    await browser.close();
  }
});

test('the analytics events download as a file of one JSON line each', async () => {
  const downloads = freshProfile();
  const browser = await launch(freshProfile(), { downloadDir: downloads });
  try {
    // The advert test page sends no events: there is nothing to download yet.
    let page = await openGame(browser, server.url + '?scene=AdTestScene');
    await shown(page, 'adTestPage/shiPin');
    await page.click('#analytics');
    await until('the link to say there is nothing yet', () =>
      page.evaluate(() => document.getElementById('analytics').textContent === 'no analytics yet'), 2000);
    await page.close();

    // A new player's first steps are events.
    page = await openGame(browser, server.url);
    assert.equal(await tapNode(page, INTRO_BUTTON), 1);
    await shown(page, TO_BATTLE);
    const inPage = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/data/analytics.jsonl')));
    await page.click('#analytics');
    const file = path.join(downloads, 'tapbrawl-analytics.jsonl');
    const downloaded = await until('the download', async () => existsSync(file) && readFileSync(file, 'utf8'), 10000);
    assert.equal(downloaded, inPage);
    const events = downloaded.trimEnd().split('\n').map((line) => JSON.parse(line));
    assert.ok(events.every((event) => typeof event.t === 'number' && event.id && event.label), downloaded);
    const ids = events.map((event) => event.id);
    for (const id of ['Guide_1', 'Guide_3', 'start_user_lv1']) assert.ok(ids.includes(id), `${id} in ${ids}`);
  } finally {
    await browser.close();
  }
});

// What the game's social agent asks of the stand-in, by the names the host
// uses, and the lines that answer, in order.
const SOCIAL_STEPS = [
  ['CallFBLogin', [/\[Social\] login asking for public_profile,email/, /Is game shown: false/, /Is game shown: true/,
                   /UserId: 10000000001/, /Permission: public_profile/, /Permission: email/]],
  ['RetrieveLoginStatus', [/\[Social\] login status asked/, /Success: 10000000001/]],
  ['ShareLink', [/\[Social\] share https:\/\/tapbrawl\.example\/play title "" description "" photo ""/,
                 /Is game shown: false/, /Is game shown: true/, /post_1/]],
  ['LogAppEvent', [/\[Social\] app event fb_mobile_tutorial_completion fb_content_id="tutorial_step_1" .*fb_success="1"/]],
  ['CallFBLogout', [/\[Social\] logged out/, /LogOut/]],
  ['RetrieveLoginStatus', [/Failure: Access Token could not be retrieved/]],
];

test('the social stand-in starts with the game and answers its agent in the page', async () => {
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser, server.url);
    await shown(page, INTRO_BUTTON);
    let at = 0;
    for (const pattern of [/\[Social\] init app tapbrawl-social-dev: done/, /Initialized the Facebook SDK/,
                           /\[Social\] app activated/, /FB\.Init\(\) called with tapbrawl-social-dev/]) {
      at = (await waitForLine(page, pattern, 2000, at)) + 1;
    }
    for (const [method, answers] of SOCIAL_STEPS) {
      at = page.lines.length;
      await ask(page, 'tapbrawl_message', 'SDKManager', method, '');
      for (const pattern of answers) at = (await waitForLine(page, pattern, 5000, at)) + 1;
    }
    assert.ok(!page.lines.some((line) => line.includes('has no receiver')), page.lines.join('\n'));
    // The stand-in's screens are gone again: the game's time runs at full speed.
    assert.equal(await ask(page, 'tapbrawl_time_scale'), 1);
  } finally {
    await browser.close();
  }
});
