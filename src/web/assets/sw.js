"use strict";
// The app's service worker. It keeps the page's shell and the last copy of the game the page drew,
// so that the page opens without a network; the network always comes first, so a kept game is
// shown only when the server cannot be reached, and then the page is told, to say so. The push
// alerts' handlers are in sw-push.js.
importScripts("sw-push.js");

const kCacheName = "kelvo-app-1";
const kShell = ["./", "live.css", "colors.js", "matchcentre.js", "live.js", "follow.js", "app.js", "share.js", "alerts.js", "favicon.svg",
  "manifest.webmanifest", "app-icon-192.png"];
// What the page draws the game from: the view and the pages, from the server or a published copy.
const kGameDocument = /\/(api\/view\.json|api\/page\/[a-z]+\.json|view\.json|page-[a-z]+\.json)$/;
const kShellFile = /\/(live\.css|colors\.js|matchcentre\.js|live\.js|follow\.js|app\.js|share\.js|alerts\.js|favicon\.svg|manifest\.webmanifest|app-icon-\d+\.png)$/;
// A server that does not answer in this time counts as unreachable.
const kNetworkWait = 5000;
const kStoredHeader = "X-Kelvo-Stored";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCacheName).then((cache) => cache.addAll(kShell)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  const old = caches.keys().then((names) => Promise.all(names.filter((n) => n.startsWith("kelvo-app-") && n !== kCacheName).map((n) => caches.delete(n))));
  event.waitUntil(old.then(() => self.clients.claim()));
});

function isGameDocument(url) {
  return kGameDocument.test(url.pathname);
}

function kept(request) {
  if (request.method !== "GET") return false;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return false;
  return request.mode === "navigate" || isGameDocument(url) || kShellFile.test(url.pathname);
}

function tell(clientId, message) {
  if (!clientId) return;
  self.clients.get(clientId).then((client) => client && client.postMessage(message));
}

// The answer with the time it was kept, which the page shows as "last updated".
async function store(request, response) {
  const headers = new Headers(response.headers);
  headers.set(kStoredHeader, String(Date.now()));
  const copy = new Response(await response.blob(), { status: response.status, statusText: response.statusText, headers });
  const cache = await caches.open(kCacheName);
  await cache.put(request, copy);
}

function fromNetwork(request) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("no answer")), kNetworkWait);
    fetch(request).then((response) => {
      clearTimeout(timer);
      resolve(response);
    }, (error) => {
      clearTimeout(timer);
      reject(error);
    });
  });
}

// The kept copy: the one of this address, else, for the page and its files, the shell's (a page
// may ask for "/live.css" where the shell keeps it beside itself).
async function fromCache(request) {
  const url = new URL(request.url);
  const exact = await caches.match(request, { ignoreSearch: request.mode === "navigate" || isGameDocument(url), ignoreVary: true });
  if (exact) return exact;
  const name = request.mode === "navigate" ? "./" : url.pathname.split("/").pop();
  return caches.match(new URL(name, self.registration.scope).href, { ignoreVary: true });
}

async function answer(event) {
  const request = event.request;
  const game = isGameDocument(new URL(request.url));
  try {
    const response = await fromNetwork(request);
    if (response.status === 200) event.waitUntil(store(request, response.clone()));
    if (game) tell(event.clientId, { type: "kelvo-online" });
    return response;
  } catch (error) {
    const copy = await fromCache(request);
    if (!copy) throw error;
    if (game) tell(event.clientId, { type: "kelvo-offline", storedAt: Number(copy.headers.get(kStoredHeader)) || 0 });
    return copy;
  }
}

self.addEventListener("fetch", (event) => {
  if (kept(event.request)) event.respondWith(answer(event));
});
