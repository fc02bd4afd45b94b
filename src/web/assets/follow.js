"use strict";
// Follows the live game: each snapshot the server pushes as a Server-Sent Event, or, while the
// stream is down or the browser has none, the snapshot polled every 2 s, asking with the last ETag
// so that an unchanged game costs a 304. options.view: follow the small view document (the band
// and the pages' tags) instead of the whole game; options.onMoment: called with each moment the
// stream brings. A published copy is files on a web server, which may also offer the game's view
// events beside them (nginx with nchan): the page polls until that stream is open, and for good
// where there is none; the overlay only polls. A page opened with ?delay=SECONDS follows the game
// as it was that long ago.
// Polls a JSON document every 2 s, asking with the last ETag so that an unchanged one costs a
// 304; each new document goes to take. start() polls at once, then every 2 s; stop() ends it.
window.kelvoPoller = function (url, take) {
  const kPollEvery = 2000;
  let timer = null;
  let etag = null;

  function poll() {
    const headers = etag ? { "If-None-Match": etag } : {};
    fetch(url, { cache: "no-store", headers })
      .then((r) => {
        if (r.status !== 200) return null;
        etag = r.headers.get("ETag");
        return r.json();
      })
      .then((body) => body && take(body))
      .catch(() => {});
  }

  return {
    start() {
      if (timer === null) timer = setInterval(poll, kPollEvery);
      poll();
    },
    stop() {
      if (timer !== null) clearInterval(timer);
      timer = null;
    },
  };
};

window.kelvoFollow = function (draw, options) {
  const view = Boolean(options && options.view);
  const published = document.documentElement.dataset.follow === "files";
  const name = view ? "view.json" : "pages.json";
  const delay = new URLSearchParams(location.search).get("delay");
  const query = !published && delay !== null ? "delay=" + encodeURIComponent(delay) : "";
  // Relative: a game served under "/g/<id>/" asks for its own documents.
  const source = published ? name : "api/" + name + (query ? "?" + query : "");
  // Once the stream has brought a snapshot, a poll answered after it is older news (a published
  // file lags the stream): only the stream is drawn until it goes down.
  let streamDelivered = false;
  const poller = window.kelvoPoller(source, (body) => streamDelivered || draw(body));

  // Beside a published copy only the view events are offered.
  if (!window.EventSource || (published && !view)) {
    poller.start();
    return;
  }
  if (published) poller.start();
  const streamQuery = [view ? "view" : "", query].filter((part) => part !== "").join("&");
  const events = new EventSource(
    "api/events" + (streamQuery ? "?" + streamQuery : ""),
  );
  events.addEventListener(view ? "view" : "game", (e) => {
    streamDelivered = true;
    draw(JSON.parse(e.data));
  });
  if (options && options.onMoment) {
    events.addEventListener("moment", (e) => options.onMoment(JSON.parse(e.data)));
  }
  events.addEventListener("open", poller.stop);
  // The browser reconnects the stream by itself, sending the last event's id.
  events.addEventListener("error", () => {
    streamDelivered = false;
    poller.start();
  });
};
