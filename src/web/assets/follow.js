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

// The switch between a server's event stream and polling, which every page follows the server
// with: options.stream, the stream's address (null: none), whose events go to options.listeners
// by name; while it is down, or where there is none, options.poll polled and each new document
// given to options.take. options.pollFirst: poll from the start until the stream opens.
// options.onDown(down): the stream went down, or is up again. Once the stream has brought an
// event, a poll answered after it is older news (a published file lags the stream): only the
// stream is drawn until it goes down. start() follows; stop() ends both.
window.kelvoSwitch = function (options) {
  let streamDelivered = false;
  let events = null;
  const poller = window.kelvoPoller(options.poll, (body) => streamDelivered || options.take(body));
  const setDown = (down) => options.onDown && options.onDown(down);

  function openStream() {
    events = new EventSource(options.stream);
    for (const [name, listener] of Object.entries(options.listeners || {})) {
      events.addEventListener(name, (e) => {
        streamDelivered = true;
        listener(e);
      });
    }
    events.addEventListener("open", () => {
      setDown(false);
      poller.stop();
    });
    // The browser reconnects the stream by itself, sending the last event's id.
    events.addEventListener("error", () => {
      streamDelivered = false;
      setDown(true);
      poller.start();
    });
  }

  return {
    start() {
      const streamed = Boolean(options.stream && window.EventSource);
      if (!streamed || options.pollFirst) poller.start();
      if (streamed) openStream();
    },
    stop() {
      poller.stop();
      if (events) events.close();
      events = null;
      streamDelivered = false;
    },
  };
};

window.kelvoFollow = function (draw, options) {
  const view = Boolean(options && options.view);
  const published = document.documentElement.dataset.follow === "files";
  const name = view ? "view.json" : "pages.json";
  const delay = new URLSearchParams(location.search).get("delay");
  const query = !published && delay !== null ? "delay=" + encodeURIComponent(delay) : "";
  const streamQuery = [view ? "view" : "", query].filter((part) => part !== "").join("&");
  const listeners = { [view ? "view" : "game"]: (e) => draw(JSON.parse(e.data)) };
  if (options && options.onMoment) listeners.moment = (e) => options.onMoment(JSON.parse(e.data));
  window
    .kelvoSwitch({
      // Relative: a game served under "/g/<id>/" asks for its own documents.
      poll: published ? name : "api/" + name + (query ? "?" + query : ""),
      take: draw,
      // Beside a published copy only the view events are offered.
      stream: published && !view ? null : "api/events" + (streamQuery ? "?" + streamQuery : ""),
      listeners,
      pollFirst: published,
    })
    .start();
};
