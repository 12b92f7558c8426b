// The service worker: keeps the whole site, as one build, for play without
// the network. A new build (another sw.js) is fetched and kept beside the
// old one while the page runs and takes over on the next start, when no
// page of the old one is open; the page then says so once.
// scripts/web.sh writes the build's id and its list of files.
const BUILD = '@BUILD@';
const FILES = ['./', @FILES@];
const CACHE = 'tiraluk-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tiraluk-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The kept copy first, the network for anything the build does not hold.
// The address's query (a test's seed) does not change the file.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
