// Shared pieces of the browser tests: the project's server for the web build
// on 127.0.0.1 and Debian's chromium (headless, on SwiftShader's WebGL 2) or
// firefox-esr (in a window, on Mesa llvmpipe) driven by puppeteer-core.
import { spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// Serves the site folder `root` with the project's own server
// (scripts/serve-web.sh) on a free port of 127.0.0.1; resolves to
// { url, close }. close() stops it, as a network gone away would.
export async function serve(root) {
  const server = spawn('python3', [path.join(ROOT, 'tools/web/serve.py'), '--port', '0', root],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = text.match(/serving (http:\S+)/);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`serve.py ended (exit ${code}) before serving ${root}`)));
  });
  const closed = new Promise((resolve) => server.on('exit', resolve));
  return { url, close: () => { server.kill(); return closed; } };
}

// A copy of a site folder that a test may change (a new version, a recording beside the page).
export function copySite(from) {
  const dir = mkdtempSync(path.join(tmpdir(), 'tapbrawl-site-'));
  cpSync(from, dir, { recursive: true });
  return dir;
}

// The chromium on PATH, or CHROMIUM if set.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on PATH (install Debian chromium or set CHROMIUM)');
}

// The browser the tests drive: TAPBRAWL_BROWSER=chromium (the default) or firefox.
export const browserName = process.env.TAPBRAWL_BROWSER || 'chromium';

// Debian's firefox-esr, or FIREFOX if set.
export function firefoxPath() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['firefox-esr', 'firefox']) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no firefox-esr on PATH (install Debian firefox-esr or set FIREFOX)');
}

// A browser with the profile in `profileDir` (a profile may be reused to test
// that progress survives a restart of the page); files the page offers for
// download land in `downloadDir` when it is given. Chromium runs headless on
// SwiftShader's WebGL 2. Firefox, driven over WebDriver BiDi, has no WebGL
// when headless (no GL driver without a display), so it runs in a window,
// which scripts/test-web.sh puts on a virtual display (Mesa llvmpipe).
export async function launch(profileDir, { downloadDir } = {}) {
  if (browserName === 'firefox') {
    const prefs = {
      'webgl.force-enabled': true,  // llvmpipe, as on any machine without a GPU
      'media.autoplay.default': 0,  // allowed: the game's sound is tested, as in chromium
      'media.autoplay.blocking_policy': 0,
      // A virtual display has no sound device; Firefox's mock one still runs the Web Audio graph.
      'media.cubeb.force_mock_context': true,
    };
    if (downloadDir) {
      Object.assign(prefs, {
        'browser.download.folderList': 2,
        'browser.download.dir': downloadDir,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.start_downloads_in_tmp_dir': false,
      });
    }
    return puppeteer.launch({
      browser: 'firefox', executablePath: firefoxPath(), headless: false, userDataDir: profileDir,
      extraPrefsFirefox: prefs,
    });
  }
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--no-first-run', '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium will not start as root with its sandbox; the project's users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: chromiumPath(), headless: true, userDataDir: profileDir, args,
    downloadBehavior: downloadDir ? { policy: 'allow', downloadPath: downloadDir } : undefined,
  });
}

// Opens the game at a phone's size and returns the page once it has loaded
// (the game itself starts after its download); the page's console lines
// collect in page.lines.
// `prepare`, when given, runs in the page before any of its own scripts (to
// take away what a browser may lack); the console's message types collect in
// page.kinds.
export async function openGame(browser, url, { width = 390, height = 844, scale = 3, touch = true, prepare } = {}) {
  const page = await browser.newPage();
  page.lines = [];
  page.kinds = [];
  page.on('console', (message) => {
    page.lines.push(message.text());
    page.kinds.push(message.type());
  });
  if (prepare) await page.evaluateOnNewDocument(prepare);
  page.on('pageerror', (error) => page.lines.push('pageerror: ' + error.message));
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: touch, hasTouch: touch });
  // Keeps the loudest sample the game hands Web Audio in window.tapbrawlPeak.
  await page.evaluateOnNewDocument(() => {
    window.tapbrawlPeak = 0;
    const create = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (...args) {
      const node = create.apply(this, args);
      let handler = null;
      Object.defineProperty(node, 'onaudioprocess', {
        get: () => handler,
        set: (fill) => {
          handler = fill;
          node.addEventListener('audioprocess', (event) => {
            const samples = event.outputBuffer.getChannelData(0);
            for (let i = 0; i < samples.length; ++i) window.tapbrawlPeak = Math.max(window.tapbrawlPeak, Math.abs(samples[i]));
          });
        },
      });
      node.addEventListener('audioprocess', (event) => handler && handler(event));
      return node;
    };
  });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// Waits until a console line from the `from`th on matches `pattern`;
// returns its index.
export async function waitForLine(page, pattern, timeoutMs = 60000, from = 0) {
  const started = Date.now();
  for (;;) {
    const index = page.lines.findIndex((text, i) => i >= from && pattern.test(text));
    if (index >= 0) return index;
    if (Date.now() - started > timeoutMs) {
      throw new Error(`no console line matched ${pattern} in ${timeoutMs} ms; last lines:\n` + page.lines.slice(-15).join('\n'));
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Asks the running game (app/web/PageHooks.cpp) a question; parsed JSON or a number.
export async function ask(page, hook, ...args) {
  return page.evaluate(
    (name, values) => {
      const types = values.map(() => 'string');
      const returns = ['tapbrawl_presses', 'tapbrawl_time', 'tapbrawl_time_scale'].includes(name) ? 'number' : 'string';
      const answer = Module.ccall(name, returns, types, values);
      return returns === 'string' ? JSON.parse(answer) : answer;
    },
    hook,
    args,
  );
}

// Waits until `check()` resolves truthy; returns its value.
export async function until(what, check, timeoutMs = 60000) {
  const started = Date.now();
  for (;;) {
    const value = await check().catch(() => undefined);
    if (value) return value;
    if (Date.now() - started > timeoutMs) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Resolves to the node's centre once the node at `path` is shown.
export function shown(page, path, timeoutMs = 60000) {
  return until(`${path} to be shown`, async () => {
    const node = await ask(page, 'tapbrawl_node', path);
    return node.shown ? node : null;
  }, timeoutMs);
}

// Whether the node at `path` is shown now.
export async function isShown(page, path) {
  return (await ask(page, 'tapbrawl_node', path)).shown;
}

// Resolves once every copy of the data folder handed to IndexedDB has been
// written; fails if one was not.
export async function saved(page) {
  const counts = await until('the data folder to reach IndexedDB', () =>
    page.evaluate(() => {
      const done = Module.tapbrawlSaved + Module.tapbrawlSaveFailures;
      return done === Module.tapbrawlSyncs ? { failures: Module.tapbrawlSaveFailures } : null;
    }));
  if (counts.failures) throw new Error(`${counts.failures} copies of the data folder failed`);
}

// The paths whose copy in IndexedDB differs from the data folder in the page
// (missing, other bytes, or stored there but gone from the folder).
export function unsavedPaths(page) {
  return page.evaluate(async () => {
    const result = (request) => new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const db = await result(indexedDB.open('/data'));
    const store = db.transaction('FILE_DATA').objectStore('FILE_DATA');
    const [paths, entries] = await Promise.all([result(store.getAllKeys()), result(store.getAll())]);
    db.close();
    const stored = new Map(paths.map((path, i) => [path, entries[i]]));
    const differing = [];
    const local = new Set();
    const folders = ['/data'];
    while (folders.length) {
      const folder = folders.pop();
      for (const name of Module.FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name;
        local.add(path);
        if (Module.FS.isDir(Module.FS.stat(path).mode)) {
          folders.push(path);
          if (!stored.has(path)) differing.push(path);
          continue;
        }
        const bytes = Module.FS.readFile(path);
        const copy = stored.get(path)?.contents;
        if (!copy || copy.length !== bytes.length || copy.some((byte, i) => byte !== bytes[i])) differing.push(path);
      }
    }
    for (const path of stored.keys()) if (!local.has(path)) differing.push(path);
    return differing.sort();
  });
}

// Mean absolute difference per channel (0-255) between two PNG images of the
// same size, computed by the page's own image decoder.
export async function meanDifference(page, pngA, pngB) {
  return page.evaluate(async (a, b) => {
    const pixels = async (base64) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [first, second] = await Promise.all([pixels(a), pixels(b)]);
    if (first.width !== second.width || first.height !== second.height) {
      return { error: `sizes differ: ${first.width}x${first.height} and ${second.width}x${second.height}` };
    }
    let sum = 0;
    let count = 0;
    for (let i = 0; i < first.data.length; i += 4) {
      for (let channel = 0; channel < 3; ++channel) sum += Math.abs(first.data[i + channel] - second.data[i + channel]);
      count += 3;
    }
    return { mean: sum / count };
  }, Buffer.from(pngA).toString('base64'), Buffer.from(pngB).toString('base64'));
}
