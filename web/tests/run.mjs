// The web build's browser tests: `make test-web` (or `node run.mjs <build-web>`).
// Each test opens the page served from 127.0.0.1 in headless chromium at a
// phone's size and plays it by touch, asking the game where its widgets are.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { serve, launch, openGame, ask, shown, isShown, saved, until, waitForLine, meanDifference } from './browser.mjs';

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
const LOBBY_TOLERANCE = 4;  // mean difference per channel, of 255 (seen: about 0.3)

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
    const impact = await waitForLine(page, /damage\.EnemyLastHp=/, 30000);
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
