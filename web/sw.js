// The offline copy of the game: every file of one version in one cache named
// after it. A new version is fetched whole into a cache of its own while the
// old one keeps serving; only when every file is in does it take over and the
// old cache go, so a page never mixes files of two versions.
// tools/web/site.py writes the version and the file list.
const VERSION = '__VERSION__';
const FILES = ['__FILES__'];
const CACHE = 'tapbrawl-' + VERSION;
const PREFIX = 'tapbrawl-';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // All or nothing: one file missing fails the install and this version.
      // The page is asked for at the address it was opened at, so the
      // browser revalidates the copy it already has instead of fetching it again.
      await Promise.all(FILES.map(async (name) => {
        const response = await fetch(name === 'index.html' ? './' : name);
        if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
        await cache.put(name, response);
      }));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const names = await caches.keys();
    await Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE).map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

// The file of this version a request asks for, or null: the page's own
// address (with or without its options) is index.html.
function cachedName(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return FILES.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const name = cachedName(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    return hit || fetch(event.request);
  })());
});
