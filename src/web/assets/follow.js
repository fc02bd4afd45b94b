"use strict";
// Follows the live game: each snapshot the server pushes as a Server-Sent Event, or, while the
// stream is down or the browser has none, the snapshot polled every 2 s.
window.kelvoFollow = function (draw) {
  const kPollEvery = 2000;
  let pollTimer = null;

  function poll() {
    fetch("/api/pages.json", { cache: "no-store" })
      .then((r) => (r.ok ? r.json() : null))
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
  const events = new EventSource("/api/events");
  events.addEventListener("game", (e) => draw(JSON.parse(e.data)));
  events.addEventListener("open", stopPolling);
  // The browser reconnects the stream by itself, sending the last event's id.
  events.addEventListener("error", startPolling);
};
