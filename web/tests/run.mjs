// The web build's browser tests: `make test-web` (or `node run.mjs <build-web>`).
// Each test opens the page served from 127.0.0.1 in chromium (or Firefox,
// TAPBRAWL_BROWSER=firefox) at a phone's size and plays it by touch, asking
// the game where its widgets are: the test page (site-test/) has the hooks
// for that; the release page (site/) is checked for having none.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import {
  serve, copySite, launch, openGame, ask, shown, isShown, saved, unsavedPaths, until, waitForLine, meanDifference,
  browserName, ROOT,
} from './browser.mjs';

const buildDir = path.resolve(process.argv[2] || process.env.TAPBRAWL_WEB_BUILD || '../../build-web');
const testSite = path.join(buildDir, 'site-test');
const releaseSite = path.join(buildDir, 'site');
const INTRO_BUTTON = 'ZanfoDailyPanel/letMe';
const TO_BATTLE = 'mainuiPanel/toBattleTouch';
const MONEY = 'mainuiPanel/moneyGroup';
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
// A site folder of the test's own, removed at the end.
function ownSite(from = testSite) {
  const dir = copySite(from);
  profiles.push(dir);
  return dir;
}

before(async () => {
  for (const site of [testSite, releaseSite]) {
    assert.ok(existsSync(path.join(site, 'tapbrawl.wasm')), `no web build in ${site} (make web)`);
  }
  server = await serve(testSite);
});
after(async () => {
  await server?.close();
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
      // Two device pixels per CSS pixel at most: a 3x phone draws at 2x.
      const ratio = Math.min(size.scale, 2);
      assert.deepEqual(canvas, [size.width * ratio, size.height * ratio], 'drawn at the capped resolution');
      // The browser draws on a software rasterizer here: 4 samples a pixel would cost more than the frame.
      const window = page.lines.find((line) => line.includes('SdlApp:') && line.includes(' window on '));
      assert.match(window ?? '', /window on .*(SwiftShader|llvmpipe).*, 3D scene not multisampled/);
      assert.equal(await tapNode(page, INTRO_BUTTON), 1, 'one touch, one press');
      await until('the intro to close', async () => !(await isShown(page, INTRO_BUTTON)), 10000);
      assert.ok(await isShown(page, TO_BATTLE), 'the main screen is up');
      // A screen taller than 9:16 has no bars: the widgets anchored to its top and bottom
      // edges sit where a letterboxed 9:16 picture would have left black.
      const bar = (size.height - (size.width * 16) / 9) / 2;
      if (bar > 0) {
        const top = await shown(page, MONEY);
        const bottom = await shown(page, TO_BATTLE);
        assert.ok(top.y < bar, `the coin counter at y ${top.y.toFixed(1)}, above the ${bar.toFixed(1)} px a bar would take`);
        assert.ok(bottom.y > size.height - bar, `the fight button at y ${bottom.y.toFixed(1)}, below ${(size.height - bar).toFixed(1)}`);
      }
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

// What the page shows in its element `id`, or null while it is hidden.
function visibleText(page, id) {
  return page.evaluate((name) => {
    const box = document.getElementById(name);
    return box && getComputedStyle(box).display !== 'none' ? box.innerText : null;
  }, id);
}

test('without WebGL 2 the page says so in both languages instead of staying black', async () => {
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser, server.url, {
      // A browser without WebGL 2, or a machine without a GPU or a software rasteriser.
      prepare: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      },
    });
    const message = await until('the message', () => visibleText(page, 'message'), 10000);
    assert.match(message, /不支持 WebGL 2/);
    assert.match(message, /This browser has no WebGL 2/);
    assert.equal(await visibleText(page, 'loading'), null, 'the loading screen is gone');
    assert.equal(await page.evaluate(() => Module.instantiateWasm), undefined, 'the game never starts');
  } finally {
    await browser.close();
  }
});

// Breaks one file of the site's asset package in place (its first byte, so
// it no longer reads as JSON); the server then sends the package raw.
function breakPackagedFile(site, file) {
  const listing = readFileSync(path.join(site, 'tapbrawl-data.js'), 'utf8');
  const entry = new RegExp(`"filename": "${file.replace(/[.]/g, '\\.')}", "start": (\\d+)`).exec(listing);
  assert.ok(entry, `${file} is in the package`);
  const data = path.join(site, 'tapbrawl.data');
  const bytes = readFileSync(data);
  bytes[Number(entry[1])] = '!'.charCodeAt(0);
  writeFileSync(data, bytes);
  for (const suffix of ['.br', '.gz']) if (existsSync(data + suffix)) unlinkSync(data + suffix);
}

// Ways the start can fail. An address naming no scene stops it before any
// frame; a model only a later fight loads is checked once the first frame is
// on screen, and stops the game then.
const START_FAILURES = [
  { how: 'the address names no scene', address: '?scene=NoSuchScene', line: /no scene named 'NoSuchScene'/, firstFrame: false },
  { how: 'a boss model in the package is broken', breaks: '/assets/3d/player/player_rock.json', line: /player_rock\.json/, firstFrame: true },
];
for (const failure of START_FAILURES) {
  test(`a game that stops at start-up shows a message in both languages (${failure.how})`, async () => {
    let own = null;
    if (failure.breaks) {
      const site = ownSite();
      breakPackagedFile(site, failure.breaks);
      own = await serve(site);
    }
    const browser = await launch(freshProfile());
    try {
      const page = await openGame(browser, (own ?? server).url + (failure.address ?? ''));
      const message = await until('the message', () => visibleText(page, 'message'), 20000);
      assert.match(message, /游戏出错了/);
      assert.match(message, /The game stopped unexpectedly/);
      await waitForLine(page, failure.line, 5000);
      assert.equal(await page.evaluate(() => Boolean(window.tapbrawlFirstFrameAt)), failure.firstFrame, 'a first frame');
    } finally {
      await browser.close();
      await own?.close();
    }
  });
}

// A server in front of `target` that holds back its answer for each file
// named in `delays` by that many milliseconds.
async function delayingServer(target, delays) {
  const proxy = createServer((incoming, answer) => {
    const name = path.basename(new URL(incoming.url, target).pathname);
    setTimeout(() => {
      const upstream = request(new URL(incoming.url, target), { method: incoming.method, headers: incoming.headers }, (response) => {
        answer.writeHead(response.statusCode, response.headers);
        response.pipe(answer);
      });
      upstream.on('error', () => answer.destroy());
      incoming.pipe(upstream);
    }, delays[name] ?? 0);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    close: () => new Promise((resolve) => { proxy.closeAllConnections(); proxy.close(resolve); }),
  };
}

// When each step of the start came, in ms after navigation, by its name.
function startSteps(page) {
  return page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark')
    .filter((mark) => mark.name.startsWith('tapbrawl '))
    .map((mark) => [mark.name.slice('tapbrawl '.length), mark.startTime])));
}

// A download that comes late, and what the game does meanwhile and after.
const LATE_DOWNLOADS = [
  {
    what: 'the game opens its window and its store while its assets download, and starts once they are in',
    late: 'tapbrawl.data',
    check: async (page) => {
      await shown(page, INTRO_BUTTON);
      const at = await startSteps(page);
      assert.ok(at['store open'] < at['data in'], `the store opened at ${at['store open']} ms, before the assets came at ${at['data in']} ms`);
      assert.ok(at['assets found'] >= at['data in'], 'the boot scene waited for them');
    },
  },
  {
    what: 'the game starts without its later package, and its music plays once the package is in',
    late: 'tapbrawl-later.data',
    check: async (page) => {
      await shown(page, INTRO_BUTTON);
      assert.equal((await startSteps(page))['later in'], undefined, 'up before the later package');
      await until('the later package', async () => (await startSteps(page))['later in'] !== undefined, 20000);
      await until('the music', () => page.evaluate(() => window.tapbrawlPeak > 0.01), 10000);
    },
  },
];
for (const download of LATE_DOWNLOADS) {
  test(download.what, async () => {
    const slow = await delayingServer(server.url, { [download.late]: 3000 });
    const browser = await launch(freshProfile());
    try {
      const page = await openGame(browser, slow.url);
      await download.check(page);
      assert.deepEqual(page.lines.filter((line) => line.startsWith('[error]')), []);
    } finally {
      await browser.close();
      await slow.close();
    }
  });
}

// Ways the browser's storage can let the page down, each injected before the page runs.
const STORAGE_FAULTS = [
  {
    how: 'there is no IndexedDB',
    prepare: () => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }),
    fromStart: true,
  },
  {
    how: 'IndexedDB refuses to open (a sandboxed frame of a game portal)',
    prepare: () => {
      IDBFactory.prototype.open = () => { throw new DOMException('The operation is insecure.', 'SecurityError'); };
    },
    fromStart: true,
  },
  {
    how: 'IndexedDB never answers',
    prepare: () => { IDBFactory.prototype.open = () => ({}); },
    fromStart: true,
  },
  {
    how: 'a write fails (the disk is full)',
    prepare: () => {
      IDBObjectStore.prototype.put = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    },
    fromStart: false,
  },
];

for (const { how, prepare, fromStart } of STORAGE_FAULTS) {
  test(`when ${how}, the game plays from memory with a notice and what was saved stays`, async () => {
    const browser = await launch(freshProfile());
    try {
      let page = await openGame(browser, server.url);
      await shown(page, INTRO_BUTTON);
      assert.deepEqual(await setPref(page, 'webTest.kept', 'int', '1'), { saved: true, why: '' });
      await copiedToIndexedDb(page);
      assert.equal(await visibleText(page, 'notice'), null, 'no notice while saving works');
      await page.close();

      page = await openGame(browser, server.url, { prepare });
      if (fromStart) {
        await shown(page, INTRO_BUTTON);  // from memory: a new player
        assert.equal(await page.evaluate(() => Module.tapbrawlStorage), 'memory');
      } else {
        await shown(page, TO_BATTLE);  // the saved progress was read
      }
      await setPref(page, 'webTest.kept', 'int', '2');
      const notice = await until('the notice', () => visibleText(page, 'notice'), 10000);
      assert.match(notice, /进度不会保存/);
      assert.match(notice, /Progress will not be kept/);
      assert.equal((await ask(page, 'tapbrawl_prefs'))['webTest.kept'], 2, 'the game plays on');
      await page.close();

      page = await openGame(browser, server.url);
      await shown(page, TO_BATTLE);
      assert.equal((await ask(page, 'tapbrawl_prefs'))['webTest.kept'], 1, 'nothing saved was overwritten');
    } finally {
      await browser.close();
    }
  });
}

test('on its side the phone shows a card asking to turn it, in both languages', async () => {
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser, server.url, { width: 844, height: 390, scale: 3 });
    const card = await until('the card', () => visibleText(page, 'turn'), 10000);
    assert.match(card, /竖过来/);
    assert.match(card, /Turn your phone upright/);
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await until('the card to go', async () => (await visibleText(page, 'turn')) === null, 5000);
  } finally {
    await browser.close();
  }
});

// Resolves to the name of the offline copy's cache once the service worker
// runs this version and nothing newer is on its way.
function offlineCopy(page, timeoutMs = 30000) {
  return until('the offline copy', () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration?.active || registration.installing || registration.waiting) return null;
    const names = await caches.keys();
    return names.length === 1 ? names[0] : null;
  }), timeoutMs);
}

test('a second visit plays with the network gone', async () => {
  const own = await serve(testSite);
  const browser = await launch(freshProfile());
  try {
    let page = await openGame(browser, own.url);
    await shown(page, INTRO_BUTTON);
    await offlineCopy(page);
    await page.close();
    await own.close();
    page = await openGame(browser, own.url);
    await shown(page, TO_BATTLE);  // a returning player, from the saved progress
  } finally {
    await browser.close();
    await own.close();
  }
});

// Changes one file of a site folder; its compressed forms go, so the server sends the new one.
function rewrite(site, name, change) {
  const file = path.join(site, name);
  writeFileSync(file, change(readFileSync(file, 'utf8')));
  for (const suffix of ['.br', '.gz']) if (existsSync(file + suffix)) unlinkSync(file + suffix);
}

// The mark a test put in a version's page, or null (the game sets the title itself).
function versionMark(page) {
  return page.evaluate(() => document.querySelector('meta[name=version-mark]')?.content ?? null);
}

// Opens pages until one carries `mark`: the old version serves until its last
// page is gone. Resolves to what the offline copy `cache` then holds, as
// {file: bytes}.
async function openUntilMarked(browser, url, mark, cache) {
  return until(`a page marked ${mark}`, async () => {
    const page = await openGame(browser, url);
    try {
      if ((await versionMark(page)) !== mark) return null;
      return await page.evaluate(async (name) => {
        const held = {};
        const copy = await caches.open(name);
        for (const request of await copy.keys()) {
          held[new URL(request.url).pathname.slice(1)] = (await (await copy.match(request)).arrayBuffer()).byteLength;
        }
        return held;
      }, cache);
    } finally {
      await page.close();
    }
  }, 30000);
}

// Every file of a site folder's version with its size, as its worker lists them.
function versionFiles(site) {
  const files = JSON.parse(readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1]);
  return Object.fromEntries(files.map((name) => [name, readFileSync(path.join(site, name)).length]));
}

test('a new version replaces the offline copy whole, and one that cannot be fetched whole changes nothing', async () => {
  const site = ownSite();
  const own = await serve(site);
  const browser = await launch(freshProfile());
  try {
    let page = await openGame(browser, own.url);
    await shown(page, INTRO_BUTTON);
    const first = await offlineCopy(page);

    rewrite(site, 'index.html', (text) => text.replace('<title>', '<meta name="version-mark" content="2"><title>'));
    rewrite(site, 'sw.js', (text) => text.replace(/const VERSION = "([^"]+)"/, 'const VERSION = "$1-2"'));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await until('the new version to wait', () => page.evaluate(async () =>
      !!(await navigator.serviceWorker.getRegistration()).waiting), 30000);
    assert.deepEqual(await page.evaluate(() => caches.keys()), [first, first + '-2'], 'both, until the old page goes');
    assert.equal(await versionMark(page), null);
    await page.close();
    assert.deepEqual(await openUntilMarked(browser, own.url, '2', first + '-2'), versionFiles(site),
                     'the new copy holds exactly the new files');
    assert.deepEqual(await (await openGame(browser, own.url)).evaluate(() => caches.keys()), [first + '-2'],
                     'the old copy is gone');

    // A version with a file the server does not have: its install fails and leaves no cache behind.
    rewrite(site, 'sw.js', (text) => text.replace(/const VERSION = "([^"]+)"/, 'const VERSION = "$1-3"')
      .replace('const FILES = [', 'const FILES = ["gone.bin", '));
    page = await openGame(browser, own.url);
    await shown(page, TO_BATTLE);
    const outcome = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      while (registration.installing) await new Promise((resolve) => setTimeout(resolve, 100));
      return { waiting: !!registration.waiting, caches: await caches.keys() };
    });
    assert.deepEqual(outcome, { waiting: false, caches: [first + '-2'] });
    assert.equal(await versionMark(page), '2');
    await page.close();
  } finally {
    await browser.close();
    await own.close();
  }
});

test('the release page has no developer options, test hooks or analytics link, and logs only warnings and errors', async () => {
  const release = await serve(releaseSite);
  const browser = await launch(freshProfile());
  try {
    const page = await openGame(browser, release.url + '?build=debug&scene=AdTestScene&lang=en');
    await until('the first frame', () => page.evaluate(() => window.tapbrawlFirstFrameAt), 60000);
    const state = await page.evaluate(() => ({
      args: Module.arguments,
      hooks: ['_tapbrawl_node', '_tapbrawl_set_pref', '_tapbrawl_prefs', '_tapbrawl_message'].filter((name) => Module[name]),
      analyticsLink: !!document.getElementById('analytics'),
      deployment: JSON.parse(new TextDecoder().decode(Module.FS.readFile('/assets/config/deployment.json'))),
      icon: document.querySelector('link[rel=icon]')?.href,
    }));
    assert.deepEqual(state.args, ['--assets', '/assets', '--data-dir', '/data', '--lang', 'en'], 'only the language');
    assert.deepEqual(state.hooks, []);
    assert.equal(state.analyticsLink, false);
    assert.deepEqual(state.deployment, JSON.parse(readFileSync(path.join(ROOT, 'web/deployment.json'), 'utf8')));
    const icon = await page.evaluate(async (href) => {
      const response = await fetch(href);
      return [response.status, response.headers.get('content-type')];
    }, state.icon);
    assert.deepEqual(icon, [200, 'image/png'], 'a favicon');
    // One of each kind the later package carries: a big portrait, a result panel picture, an end-of-fight sound.
    await until('the later package, fetched after the first frame', () => page.evaluate(() =>
      ['/assets/ui/atlas/head/head_man_big.png', '/assets/ui/atlas/icon/mainui_niyingle_en.png', '/assets/audio/shibai.ogg']
        .every((file) => Module.FS.analyzePath(file).exists)), 30000);
    const chatty = page.lines.filter((line, i) => !['warn', 'warning', 'error'].includes(page.kinds[i]));
    assert.deepEqual(chatty, [], 'the console holds warnings and errors only');
  } finally {
    await browser.close();
    await release.close();
  }

  // The test page, for contrast: there ?build=debug brings the developer button.
  const test = await launch(freshProfile());
  try {
    const page = await openGame(test, server.url + '?build=debug');
    assert.equal(await tapNode(page, INTRO_BUTTON), 1);
    await shown(page, 'mainuiPanel/cdk');
  } finally {
    await test.close();
  }
});

test('a session recorded by the native game replays in the page to the same stored progress', async (t) => {
  const native = path.join(ROOT, 'build', 'tapbrawl');
  if (!existsSync(native)) {
    t.skip(`no native game at ${native} (cmake --build build --target tapbrawl)`);
    return;
  }
  const site = ownSite();
  const data = path.join(site, 'native-data');
  const record = spawnSync(native, ['--headless', '--seed', '7', '--ads', 'never', '--autoplay', '1', '--skill', 'good',
                                    '--record', path.join(site, 'session.txt'), '--data-dir', data], { encoding: 'utf8' });
  assert.equal(record.status, 0, record.stderr);
  const expected = JSON.parse(spawnSync(native, ['prefs', '--data-dir', data], { encoding: 'utf8' }).stdout);
  assert.ok(expected.game_level >= 2, `the recorded fight was won: ${JSON.stringify(expected)}`);

  const own = await serve(site);
  const browser = await launch(freshProfile());
  try {
    // A small window: the replay draws every one of its frames.
    const page = await openGame(browser, own.url + '?script=session.txt&seed=7&ads=never',
                                { width: 270, height: 480, scale: 1 });
    await until('the replay to end', () => page.evaluate(() => window.failedAs), 180000);
    assert.equal(await page.evaluate(() => window.failedAs), 'ended', page.lines.slice(-10).join('\n'));
    await saved(page);
    assert.deepEqual(await ask(page, 'tapbrawl_prefs'), expected);
  } finally {
    await browser.close();
    await own.close();
  }
});

// One request to the server with exactly these headers (fetch would add its own Accept-Encoding).
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    request(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

const ENCODED = [
  { accept: 'gzip, deflate, br', encoding: 'br' },
  { accept: 'gzip', encoding: 'gzip' },
  { accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip' },
  { accept: '', encoding: undefined },
];
const TYPED = [
  ['', 'index.html', 'text/html; charset=utf-8'],
  ['tapbrawl.js', 'tapbrawl.js', 'text/javascript; charset=utf-8'],
  ['tapbrawl.wasm', 'tapbrawl.wasm', 'application/wasm'],
  ['tapbrawl.data', 'tapbrawl.data', 'application/octet-stream'],
  ['manifest.webmanifest', 'manifest.webmanifest', 'application/manifest+json'],
  ['sw.js', 'sw.js', 'text/javascript; charset=utf-8'],
];

test('the server sends each file compressed as the browser allows, with its type, and revalidates it', async () => {
  const release = await serve(releaseSite);
  try {
    for (const [address, file, type] of TYPED) {
      const raw = readFileSync(path.join(releaseSite, file));
      for (const { accept, encoding } of ENCODED) {
        const response = await get(release.url + address, { 'Accept-Encoding': accept });
        const what = `${address || '/'} for "${accept}"`;
        assert.equal(response.status, 200, what);
        assert.equal(response.headers['content-type'], type, what);
        assert.equal(response.headers['content-encoding'], encoding, what);
        const body = encoding === 'br' ? brotliDecompressSync(response.body)
          : encoding === 'gzip' ? gunzipSync(response.body) : response.body;
        assert.ok(body.equals(raw), `${what}: the file's own bytes`);
        const again = await get(release.url + address, { 'Accept-Encoding': accept, 'If-None-Match': response.headers.etag });
        assert.equal(again.status, 304, `${what}: unchanged, so not sent again`);
      }
    }
    for (const address of ['../CMakeCache.txt', '%2e%2e/CMakeCache.txt', 'tapbrawl.wasm.br', 'nothing.here']) {
      assert.equal((await get(release.url + address)).status, 404, address);
    }
  } finally {
    await release.close();
  }
});

test('the release package holds none of the native deployment\'s secrets', () => {
  const native = JSON.parse(readFileSync(path.join(ROOT, 'assets/config/deployment.json'), 'utf8'));
  const data = readFileSync(path.join(releaseSite, 'tapbrawl.data'));
  for (const secret of [native.analyticsKey, native.attributionToken].filter(Boolean)) {
    assert.equal(data.indexOf(secret), -1, 'a native secret is in the web package');
  }
});

test('the release page is installable: a manifest for a full-screen portrait app with its icons', () => {
  const manifest = JSON.parse(readFileSync(path.join(releaseSite, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'TapBrawl');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.start_url, './');
  const sizes = manifest.icons.map((icon) => icon.sizes).sort();
  assert.deepEqual(sizes, ['192x192', '512x512'], 'the two sizes an install asks for');
  for (const icon of manifest.icons) {
    const png = readFileSync(path.join(releaseSite, icon.src));
    assert.equal(png.toString('latin1', 1, 4), 'PNG', icon.src);
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${width}x${height}`, icon.sizes, icon.src);
  }
  const page = readFileSync(path.join(releaseSite, 'index.html'), 'utf8');
  assert.match(page, /<link rel="manifest" href="manifest.webmanifest">/);
});
