"use strict";
// Follows the live game: each snapshot the server pushes as a Server-Sent Event, or, while the
// stream is down or the browser has none, the snapshot polled every 2 s, asking with the last ETag
// so that an unchanged game costs a 304. A published copy is files on a web server, which may also
// offer the game's events beside them (nginx with nchan): it polls until the stream is open, and
// for good when the server has none.
window.kelvoFollow = function (draw) {
  const kPollEvery = 2000;
  const published = document.documentElement.dataset.follow === "files";
  const source = published ? "pages.json" : "/api/pages.json";
  let pollTimer = null;
  let etag = null;

  function poll() {
    const headers = etag ? { "If-None-Match": etag } : {};
    fetch(source, { cache: "no-store", headers })
      .then((r) => {
        if (r.status !== 200) return null;
        etag = r.headers.get("ETag");
        return r.json();
      })
      .then((game) => game && draw(game))
      .catch(() => {});
  }

  function startPolling() {
    if (pollTimer === null) pollTimer = setInterval(poll, kPollEvery);
    poll();
  }

  function stopPolling() {
    if (pollTimer !== null) clearInterval(pollTimer);
    pollTimer = null;
  }

  if (!window.EventSource) {
    startPolling();
    return;
  }
  if (published) startPolling();
  const events = new EventSource(published ? "api/events" : "/api/events");
  events.addEventListener("game", (e) => draw(JSON.parse(e.data)));
  events.addEventListener("open", stopPolling);
  // The browser reconnects the stream by itself, sending the last event's id.
  events.addEventListener("error", startPolling);
};
