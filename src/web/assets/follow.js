"use strict";
// Follows the live game: each snapshot the server pushes as a Server-Sent Event, or, while the
// stream is down or the browser has none, the snapshot polled every 2 s, asking with the last ETag
// so that an unchanged game costs a 304. options.view: follow the small view document (the band
// and the pages' tags) instead of the whole game; options.onMoment: called with each moment the
// stream brings. A published copy is files on a web server, which may also offer the game's view
// events beside them (nginx with nchan): the page polls until that stream is open, and for good
// where there is none; the overlay only polls. A page opened with ?delay=SECONDS follows the game
// as it was that long ago.
window.kelvoFollow = function (draw, options) {
  const kPollEvery = 2000;
  const view = Boolean(options && options.view);
  const published = document.documentElement.dataset.follow === "files";
  const name = view ? "view.json" : "pages.json";
  const delay = new URLSearchParams(location.search).get("delay");
  const query = !published && delay !== null ? "delay=" + encodeURIComponent(delay) : "";
  // Relative: a game served under "/g/<id>/" asks for its own documents.
  const source = published ? name : "api/" + name + (query ? "?" + query : "");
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

  // Beside a published copy only the view events are offered.
  if (!window.EventSource || (published && !view)) {
    startPolling();
    return;
  }
  if (published) startPolling();
  const streamQuery = [view ? "view" : "", query].filter((part) => part !== "").join("&");
  const events = new EventSource(
    "api/events" + (streamQuery ? "?" + streamQuery : ""),
  );
  events.addEventListener(view ? "view" : "game", (e) => draw(JSON.parse(e.data)));
  if (options && options.onMoment) {
    events.addEventListener("moment", (e) => options.onMoment(JSON.parse(e.data)));
  }
  events.addEventListener("open", stopPolling);
  // The browser reconnects the stream by itself, sending the last event's id.
  events.addEventListener("error", startPolling);
};
