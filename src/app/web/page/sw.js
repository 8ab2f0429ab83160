// The site's service worker: keeps one whole version of the site in a cache
// of its own, so the app starts without a network after one visit.
//
// A version is one set of files (the build writes the set and its hashes
// below). Installing fetches every file of the set, checks each against its
// hash and stores the set in a new cache; a missing, truncated or damaged
// file fails the install and the half-filled cache is dropped, so the
// version in force stays as it was. A new version waits until no page of the
// old one is open (the next start of the app) and then takes over as a
// whole: the old cache is deleted when it activates. While a version is in
// force, every request for one of its files is answered from its cache;
// anything else goes to the network.
"use strict";

const kVersion = "%%VERSION%%";
const kFiles = %%PRECACHE%%;
const kCache = "pelloria-" + kVersion;

function base64(buffer) {
  let text = "";
  for (const byte of new Uint8Array(buffer)) text += String.fromCharCode(byte);
  return btoa(text);
}

async function fetchChecked(file) {
  const response = await fetch(file.url, { cache: "no-cache" });
  if (!response.ok) throw new Error(file.url + ": HTTP " + response.status);
  const bytes = await response.arrayBuffer();
  if (base64(await crypto.subtle.digest("SHA-256", bytes)) !== file.sha256)
    throw new Error(file.url + ": the download is damaged or truncated");
  const headers = new Headers();
  for (const name of ["Content-Type", "ETag", "Last-Modified"]) {
    if (response.headers.has(name)) headers.set(name, response.headers.get(name));
  }
  return new Response(bytes, { status: 200, headers });
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(kFiles.map(fetchChecked));
      const cache = await caches.open(kCache);
      await Promise.all(kFiles.map((file, i) => cache.put(new URL(file.url, self.registration.scope), responses[i])));
    } catch (error) {
      await caches.delete(kCache);
      throw error;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("pelloria-") && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const page = request.mode === "navigate" && (url.pathname === scope.pathname || url.pathname === scope.pathname + "index.html");
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    const cached = await cache.match(page ? scope.href : url.href, { ignoreSearch: true });
    return cached || fetch(request);
  })());
});
