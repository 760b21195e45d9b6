// Offline play and updates. The build's big files carry their content's hash in their names (they never change
// under a name), so they are served from the cache without asking the network. The page itself, the manifest
// and the icons keep their names: the cached copy answers at once and the network's copy replaces it for the
// next visit. The page of a new build comes only with a new worker, which installs only once every file of
// that build is in the cache, so a visit never pairs a page with files of another build, even after an upload
// that was interrupted halfway.
//
// One cache entry per file: a query string (the page takes its settings from one) names the same file.
const BUILD = '@DUEL_WEB_BUILD@';
const CACHE = 'corvane-duel';
const HASHED = @DUEL_WEB_HASHED@;
const PAGE = './';
const SHELL = ['manifest.webmanifest', 'icons/192x192/apps/@DUEL_APP_ID@.png', 'icons/512x512/apps/@DUEL_APP_ID@.png'];

const scope = new URL(PAGE, self.location.href);
const keyOf = (url) => {
  const u = new URL(url, scope);
  u.search = '';
  u.hash = '';
  if (u.href === new URL('index.html', scope).href) return scope.href;
  return u.href;
};
const isHashed = (key) => HASHED.some((name) => new URL(name, scope).href === key);

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // Everything first, then the cache: a missing or foreign file leaves the running worker and its cache as
    // they are.
    const names = [PAGE, ...HASHED, ...SHELL];
    const responses = await Promise.all(names.map(async (name) => {
      const response = await fetch(new Request(new URL(name, scope), {cache: 'no-cache'}));
      if (!response.ok) throw new Error(name + ': ' + response.status);
      return response;
    }));
    const page = await responses[0].clone().text();
    if (!page.includes('content="' + BUILD + '"')) throw new Error('the page on the server is not of build ' + BUILD);
    const cache = await caches.open(CACHE);
    await Promise.all(names.map((name, i) => cache.put(keyOf(new URL(name, scope).href), responses[i])));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key !== CACHE) await caches.delete(key);
    // The hashed files of earlier builds are of no use to this build's page.
    const cache = await caches.open(CACHE);
    for (const request of await cache.keys())
      if (/\.[0-9a-f]{12}\.(js|wasm|data)$/.test(new URL(request.url).pathname) && !isHashed(keyOf(request.url)))
        await cache.delete(request);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const key = keyOf(request.url);
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const cached = await cache.match(key);
    const refresh = async () => {
      const response = await fetch(request);
      // The page is replaced by the next build's worker only (see above).
      if (response.ok && key !== scope.href) await cache.put(key, response.clone());
      return response;
    };
    if (cached) {
      if (!isHashed(key)) event.waitUntil(refresh().catch(() => {}));
      return cached;
    }
    return refresh();
  })());
});
