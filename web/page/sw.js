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
    // The page's parameters do not change its files.
    const key = url.origin + url.pathname;
    const ours = FILES.some(file => new URL(file, self.registration.scope).href === key);
    // Only the game's own files; pictures and test files pass straight through.
    if (event.request.method !== 'GET' || !ours) return;
    event.respondWith(fetch(event.request).then(response => {
        if (response.ok) {
            const copy = response.clone();
            caches.open(CACHE).then(cache => cache.put(key, copy));
        }
        return response;
    }).catch(() => caches.match(key).then(kept => kept || Response.error())));
});
