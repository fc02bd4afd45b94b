"use strict";
// Follows the live game: each snapshot the server pushes as a Server-Sent Event, or, while the
// stream is down or the browser has none, the snapshot polled every 2 s, asking with the last ETag
// so that an unchanged game costs a 304. options.view: follow the small view document (the band
// and the pages' tags) instead of the whole game; options.onMoment: called with each moment the
// stream brings. A published copy is files on a web server, which may also offer the game's view
// events beside them (nginx with nchan): the page polls until that stream is open, and for good
// where there is none; the overlay only polls. A page opened with ?delay=SECONDS follows the game
// as it was that long ago. The teams' colours, as every page draws them, are worked out here too.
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

// A team's colours as the pages draw them, from its colour "#rrggbb" (the fallback where it is
// none): the colour, the text readable on it, and the accent (stripes and bars) that stands out
// at 3:1 at least against the light and the dark scheme's backgrounds.
window.kelvoTeamColors = function (color, fallback) {
  const kLightBacks = ["#ffffff", "#f3f5f8"];
  const kDarkBacks = ["#121417", "#1b1f24"];
  const kAccentContrast = 3;

  function channels(hex) {
    return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  }

  function luminance(hex) {
    const linear = channels(hex).map((c) => c / 255).map((c) => (c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)));
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
  }

  function contrast(a, b) {
    const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (high + 0.05) / (low + 0.05);
  }

  function mix(hex, toward, share) {
    const target = channels(toward);
    return "#" + channels(hex).map((c, i) => Math.round(c + (target[i] - c) * share).toString(16).padStart(2, "0")).join("");
  }

  // The colour moved toward black or white, a tenth at a time, until it stands out on every back.
  function accentOn(hex, backs, toward) {
    for (let step = 0; step <= 10; step++) {
      const accent = mix(hex, toward, step / 10);
      if (backs.every((back) => contrast(accent, back) >= kAccentContrast)) return accent;
    }
    return toward;
  }

  const base = /^#[0-9a-fA-F]{6}$/.test(color || "") ? color.toLowerCase() : fallback;
  return {
    color: base,
    text: contrast(base, "#000000") >= contrast(base, "#ffffff") ? "#000000" : "#ffffff",
    accentLight: accentOn(base, kLightBacks, "#000000"),
    accentDark: accentOn(base, kDarkBacks, "#ffffff"),
  };
};

// Sets a team's colours on an element's style: --home, --home-text, --home-accent-light and
// --home-accent-dark for side "home".
window.kelvoSetTeamColors = function (style, side, color, fallback) {
  const team = window.kelvoTeamColors(color, fallback);
  style.setProperty("--" + side, team.color);
  style.setProperty("--" + side + "-text", team.text);
  style.setProperty("--" + side + "-accent-light", team.accentLight);
  style.setProperty("--" + side + "-accent-dark", team.accentDark);
};
