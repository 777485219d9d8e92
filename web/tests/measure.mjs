// The first visit of a new player, measured: what the release page transfers
// until its first frame and after it (the offline copy), and when that first
// frame comes, on a phone-class link and CPU (Chromium's throttling: 9 Mbit/s
// down and up, 85 ms latency, CPU 4x slower), plus each file's size raw,
// gzipped and brotli-compressed as the server holds them.
// The game marks the steps of its start on the page's timeline; each run
// prints when each came, and the end their medians.
// Usage: node measure.mjs <build-web> [runs] [<other build-web> ...]   (scripts/measure-web.sh)
// With other builds the runs take turns, one of each build in a round, so
// that a shared machine's load falls on each alike; each build gets its median.
import { existsSync, readdirSync, statSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { serve, launch } from './browser.mjs';

const LINK = { offline: false, latency: 85, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };
const CPU_SLOWDOWN = 4;

const sites = [process.argv[2] || '../../build-web', ...process.argv.slice(4)].map((build) => path.join(path.resolve(build), 'site'));
const site = sites[0];
const runs = Number(process.argv[3] || 3);
for (const each of sites) {
  if (!existsSync(path.join(each, 'index.html'))) throw new Error(`no release page in ${each} (make web)`);
}

const mb = (bytes) => (bytes / 1e6).toFixed(2);
const size = (file) => (existsSync(file) ? statSync(file).size : null);
console.log('| file | raw | gzip | brotli |\n|---|---|---|---|');
const totals = [0, 0, 0];
for (const name of readdirSync(site).filter((file) => !/\.(br|gz)$/.test(file)).sort()) {
  const raw = size(path.join(site, name));
  const sizes = [raw, size(path.join(site, name + '.gz')) ?? raw, size(path.join(site, name + '.br')) ?? raw];
  sizes.forEach((value, i) => { totals[i] += value; });
  console.log(`| ${name} | ${sizes.map(mb).join(' MB | ')} MB |`);
}
console.log(`| all files | ${totals.map(mb).join(' MB | ')} MB |\n`);

async function firstVisit(site) {
  const server = await serve(site);
  const profile = mkdtempSync(path.join(tmpdir(), 'tapbrawl-measure-'));
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
    await cdp.send('Network.emulateNetworkConditions', LINK);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: CPU_SLOWDOWN });
    let bytes = 0;
    let firstFrameBytes = null;
    // What each request brought over the wire, by whom, with its status: a file fetched twice shows.
    const transfers = [];
    const count = (session, by) => {
      const requests = new Map();
      session.on('Network.responseReceived', (event) => {
        requests.set(event.requestId, { by, name: path.basename(new URL(event.response.url).pathname) || '/', status: event.response.status });
      });
      session.on('Network.loadingFinished', (event) => {
        bytes += event.encodedDataLength;
        const request = requests.get(event.requestId) || { by, name: '?', status: '?' };
        transfers.push({ ...request, bytes: event.encodedDataLength, beforeFirstFrame: firstFrameBytes === null });
      });
    };
    count(cdp, 'page');
    // The service worker fetches on its own: its offline copy is counted too, on the same link.
    browser.on('targetcreated', async (target) => {
      if (target.type() !== 'service_worker') return;
      const worker = await target.createCDPSession();
      count(worker, 'worker');
      await worker.send('Network.enable');
      await worker.send('Network.emulateNetworkConditions', LINK);
    });
    const started = Date.now();
    await page.goto(server.url, { waitUntil: 'load' });
    const firstFrame = await page.waitForFunction(() => window.tapbrawlFirstFrameAt, { timeout: 120000, polling: 50 });
    const seconds = (await firstFrame.jsonValue()) / 1000;
    const downloaded = (await page.evaluate(() => window.tapbrawlDownloadedAt)) / 1000;
    const steps = await page.evaluate(() => performance.getEntriesByType('mark')
      .filter((mark) => mark.name.startsWith('tapbrawl '))
      .map((mark) => ({ name: mark.name.slice('tapbrawl '.length), at: mark.startTime / 1000 })));
    firstFrameBytes = bytes;
    // The service worker then fetches its copy: by revalidation, mostly 304s.
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration?.active && (await caches.keys()).length === 1;
    }, { timeout: 120000, polling: 200 });
    await new Promise((resolve) => setTimeout(resolve, 500));
    return { seconds, downloaded, steps, firstFrameBytes, allBytes: bytes, transfers, wall: (Date.now() - started) / 1000 };
  } finally {
    await browser.close();
    await server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

console.log(`first visit at ${LINK.downloadThroughput * 8 / 1e6} Mbit/s, ${LINK.latency} ms, CPU ${CPU_SLOWDOWN}x slower, 390x844 @3x:`);
const results = sites.map(() => []);
for (let run = 1; run <= runs; ++run) {
  for (const [which, each] of sites.entries()) {
    const result = await firstVisit(each);
    results[which].push(result);
    const who = sites.length > 1 ? `${each}: ` : '';
    console.log(`${who}run ${run}: files downloaded at ${result.downloaded.toFixed(2)} s, ` +
                `first frame at ${result.seconds.toFixed(2)} s after navigation, ` +
                `${mb(result.firstFrameBytes)} MB transferred by then, ${mb(result.allBytes)} MB with the offline copy`);
    if (result.steps.length) console.log('  ' + result.steps.map((step) => `${step.name} ${step.at.toFixed(2)}`).join(', '));
  }
}
for (const [which, each] of sites.entries()) {
  const mine = results[which];
  const firstFrames = mine.map((result) => result.seconds);
  console.log(`${sites.length > 1 ? each + ': ' : ''}median first frame ${median(firstFrames).toFixed(2)} s over ${runs} runs ` +
              `(${[...firstFrames].sort((a, b) => a - b).map((s) => s.toFixed(2)).join(', ')}), ` +
              `files in at ${median(mine.map((result) => result.downloaded)).toFixed(2)} s`);
  // Each step's median time after navigation, and after the step before it.
  const names = mine[0].steps.map((step) => step.name);
  let before = null;
  for (const name of names) {
    const at = median(mine.map((result) => result.steps.find((step) => step.name === name)?.at ?? NaN));
    console.log(`  ${name.padEnd(24)} ${at.toFixed(3)} s${before === null ? '' : `  (+${(at - before).toFixed(3)})`}`);
    before = at;
  }
}
const last = results[0][runs - 1];
console.log(`\nrequests of run ${runs} of ${site} (who, file, status, bytes over the wire, before or after the first frame):`);
for (const t of last.transfers) {
  console.log(`  ${t.by} ${t.name} ${t.status} ${(t.bytes / 1e3).toFixed(1)} kB ${t.beforeFirstFrame ? 'before' : 'after'}`);
}
