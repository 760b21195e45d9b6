// Offline play: every file the page fetches from its own folder is kept in a cache. The network comes first,
// so a new build is picked up whenever it is reachable; without it the cached copy answers.
const CACHE = 'corvane-duel-@PROJECT_VERSION@';
const FILES = ['./', 'index.html', 'duel.js', 'duel.wasm', 'duel.data', 'manifest.webmanifest',
               'icons/192x192/apps/@DUEL_APP_ID@.png', 'icons/512x512/apps/@DUEL_APP_ID@.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true})
    .then((cached) => cached || Promise.reject(new Error('offline and not cached: ' + request.url)))));
});
