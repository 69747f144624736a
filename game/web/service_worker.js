// The page's service worker. The build writes two lines ahead of this file:
// kBuild, a hash of every file of the page, and kFiles, their names.
//
// On install it keeps every file of the page, fetched anew from the server,
// in a cache named by the build, so that the game starts and plays with no
// network after one visit; a new build fills a cache of its own and, once
// it takes over, drops the old ones whole (files of two builds never mix;
// the saves, in IndexedDB, are not the worker's and stay). It serves the
// page's files from that cache, falling back to the network for any other,
// and adds to every answer the headers that make the page cross-origin
// isolated, which a plain static host does not send.
var kCachePrefix = 'zumbat-';
var kCache = kCachePrefix + kBuild;
// The types the page's files need, whatever the host said.
var kTypes = { '.wasm': 'application/wasm', '.js': 'text/javascript', '.webmanifest': 'application/manifest+json' };

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kCache).then(function (cache) {
    return cache.addAll(kFiles.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(kCachePrefix) === 0 && name !== kCache;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// A page whose game has not started lets a new build take over at once.
self.addEventListener('message', function (event) {
  if (event.data === 'take-over') self.skipWaiting();
});

function isolated(response, path) {
  if (response.type === 'opaque' || response.status === 0) return response;
  var headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  var dot = path.lastIndexOf('.');
  if (dot > path.lastIndexOf('/') && kTypes[path.slice(dot)]) headers.set('Content-Type', kTypes[path.slice(dot)]);
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers: headers });
}

// The page itself for a visit to the folder or to index.html, whatever its
// parameters; the file asked for otherwise.
function cacheKey(request) {
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  var page = url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html';
  return page ? new URL('index.html', scope).href : url.origin + url.pathname;
}

async function answer(request) {
  var key = cacheKey(request);
  var cache = await caches.open(kCache);
  var kept = await cache.match(key);
  return isolated(kept || await fetch(request), new URL(key).pathname);
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
