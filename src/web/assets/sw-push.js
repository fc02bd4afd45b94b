"use strict";
// The service worker's push alerts: each message from the server ({title, body, tag, url, icon})
// becomes a notification; one game's alerts share its tag, so a new one replaces the last (and
// buzzes again) instead of piling up; a tap opens the game's page, or brings it forward.
const kVibration = [200, 100, 200];

function alertOf(data) {
  if (!data) return {};
  try {
    return data.json();
  } catch {
    return { body: data.text() };
  }
}

// Only the app's own pages open from an alert.
function pageOf(address) {
  const scope = self.registration.scope;
  try {
    const url = new URL(address || scope, scope);
    return url.origin === self.location.origin ? url.href : scope;
  } catch {
    return scope;
  }
}

self.addEventListener("push", (event) => {
  const alert = alertOf(event.data);
  const tag = alert.tag || "kelvo";
  const options = {
    body: alert.body || "",
    tag,
    renotify: true,
    icon: alert.icon ? pageOf(alert.icon) : new URL("app-icon-192.png", self.registration.scope).href,
    vibrate: kVibration,
    data: { url: pageOf(alert.url) },
  };
  event.waitUntil(self.registration.showNotification(alert.title || "Kelvo", options));
});

function samePage(a, b) {
  const strip = (href) => href.split("#")[0].split("?")[0];
  return strip(a) === strip(b);
}

self.addEventListener("notificationclick", (event) => {
  event.notification.close();
  const target = (event.notification.data && event.notification.data.url) || self.registration.scope;
  const shown = self.clients.matchAll({ type: "window", includeUncontrolled: true }).then((windows) => {
    const open = windows.find((w) => samePage(w.url, target));
    return open ? open.focus() : self.clients.openWindow(target);
  });
  event.waitUntil(shown);
});

// The page asks here for the server's public key: a server that sends no alerts answers 404,
// which in the page would show as a fault in its console.
self.addEventListener("message", (event) => {
  const port = event.ports[0];
  if (!event.data || event.data.type !== "kelvo-push-key" || !port) return;
  const asked = fetch(new URL("api/push/key", self.registration.scope).href, { cache: "no-store" })
    .then((r) => (r.status === 200 ? r.json() : {}))
    .catch(() => ({}))
    .then((body) => port.postMessage({ publicKey: body && typeof body.publicKey === "string" ? body.publicKey : null }));
  event.waitUntil(asked);
});
