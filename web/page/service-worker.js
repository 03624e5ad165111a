// Keeps the page and the engine in the browser once loaded, so that they open with no network:
// at the loom, in a barn. Each file is answered from the network when there is one (so a newer
// page is taken), and from what was kept when there is none. The design a desktop serves is
// never kept, nor its fabric and loom files: they are the desktop's, read fresh each time.

const kKept = 'tavorin-page';
const kFiles = ['./', 'index.html', 'style.css', 'app.js', 'keep.js', 'loom.js', 'rugview.js', 'share.js',
    'engineclient.js', 'engine-worker.js', 'qrcode.js',
    'tavorin.js', 'tavorin.wasm', 'icon.svg', 'manifest.webmanifest'];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(kKept).then((kept) => kept.addAll(kFiles)));
    self.skipWaiting();
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || /\/design\.txt(\.fabrics|\.loom)?$/.test(new URL(request.url).pathname))
        return;
    event.respondWith(fetch(request).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            caches.open(kKept).then((kept) => kept.put(request, copy));
        }
        return response;
    }).catch(() => caches.match(request, { ignoreSearch: true })));
});
