// The service worker: keeps one version of the game's files so that the game starts and plays
// offline after one visit. tools/package-web.js writes in the version and its files; a new
// build is a new worker, which fetches its own files before it takes over and then deletes the
// older versions' (the page running the old version has all of its files loaded already).
//
// The page itself ("./") is asked from the network first, so an online visit always sees the
// newest version, and from the cache when the network fails; every other file has its hash in
// its name and never changes, so the cache answers first.
'use strict';
const VERSION = '@VERSION@';
const FILES = [/* @FILES@ */];
const CACHE = 'busgame-' + VERSION;

// The page is asked again from the server (it is this version's only if the server says so);
// the versioned files may come from the browser's cache, where the page's own download put them.
self.addEventListener('install', (event) => {
  const requests = FILES.map((f) => new Request(f, { cache: f === './' ? 'no-cache' : 'default' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('busgame-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim())
    .then(() => self.clients.matchAll())
    .then((pages) => pages.forEach((p) => p.postMessage({ active: VERSION }))));
});

// A page asks which version is kept (page.js: "kept for offline play").
self.addEventListener('message', (event) => {
  if (event.data === 'version?' && event.source) event.source.postMessage({ active: VERSION });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page with any query is the same file: the query is the game's command line.
    event.respondWith(fetch(request).catch(() => caches.match('./', { cacheName: CACHE }).then((r) => r || Response.error())));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: CACHE }).then((cached) => cached || fetch(request)));
});
