// Phone-sized pictures of the release page for the README (docs/web-*.png):
// the loading screen, the lobby, the message without WebGL 2 and the card
// in landscape. Usage: node screens.mjs <build-web> <docs folder>
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { serve, launch, openGame, shown, until } from './browser.mjs';

const buildDir = path.resolve(process.argv[2] || '../../build-web');
const out = path.resolve(process.argv[3] || '../../docs');
const PHONE = { width: 390, height: 844, scale: 2 };
const release = await serve(path.join(buildDir, 'site'));
const test = await serve(path.join(buildDir, 'site-test'));
const profile = mkdtempSync(path.join(tmpdir(), 'tapbrawl-screens-'));
const browser = await launch(profile);
const shot = (page, name) => page.screenshot({ path: path.join(out, `web-${name}.png`) });
try {
  // Where the intro's button is, asked of the test page (the release page has no hooks).
  const probe = await openGame(browser, test.url, PHONE);
  const button = await shown(probe, 'ZanfoDailyPanel/letMe');
  await probe.close();

  // The loading screen, caught half way on a slow link.
  const slow = await browser.newPage();
  await slow.setViewport({ width: PHONE.width, height: PHONE.height, deviceScaleFactor: PHONE.scale, isMobile: true, hasTouch: true });
  const cdp = await slow.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 85, downloadThroughput: 250000, uploadThroughput: 250000 });
  await slow.goto(release.url + '?lang=en', { waitUntil: 'load' });
  await until('the bar half way', () => slow.evaluate(() => parseFloat(document.getElementById('bar-fill').style.width) > 40), 60000);
  await shot(slow, 'loading');
  await slow.close();

  const page = await openGame(browser, release.url, PHONE);
  await until('the first frame', () => page.evaluate(() => window.tapbrawlFirstFrameAt), 60000);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  await page.touchscreen.tap(button.x, button.y);
  await new Promise((resolve) => setTimeout(resolve, 3000));
  await shot(page, 'lobby');
  await page.close();

  const noGl = await openGame(browser, release.url, {
    ...PHONE,
    prepare: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    },
  });
  await shot(noGl, 'no-webgl');
  await noGl.close();

  const side = await openGame(browser, release.url, { width: 844, height: 390, scale: 2 });
  await new Promise((resolve) => setTimeout(resolve, 1800));  // the phone in the picture has turned upright
  await shot(side, 'landscape');
  await side.close();
} finally {
  await browser.close();
  await release.close();
  await test.close();
  rmSync(profile, { recursive: true, force: true });
}
