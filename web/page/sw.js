// Keeps the game's files so it starts offline after the first visit. The
// files are fetched from the network when it can be reached (a new build is
// taken at once) and from the cache when it cannot.
const CACHE = 'bearblade';
const FILES = ['./', 'index.html', 'page.js', 'manifest.webmanifest', 'icon.svg',
               'bearblade.js', 'bearblade.wasm', 'bearblade.data'];

self.addEventListener('install', event => {
    event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', event => {
    const url = new URL(event.request.url);
    // Only the game's own files; pictures from other sites pass straight through.
    if (event.request.method !== 'GET' || url.origin !== self.location.origin || url.search) return;
    event.respondWith(fetch(event.request).then(response => {
        if (response.ok) {
            const copy = response.clone();
            caches.open(CACHE).then(cache => cache.put(event.request, copy));
        }
        return response;
    }).catch(() => caches.match(event.request).then(kept => kept || Response.error())));
});
