"use strict";
// The page as an app: registers the service worker (sw.js, beside the page, so that each game of
// a wall is an app of its own), and says so when the game shown is the copy the worker kept
// because the server cannot be reached: a kept game is never shown as live.
(function () {
  // The stream brings the game past the worker, so the page has it keep the view now and then,
  // and when the fan leaves the page: what opens offline is then at most this old.
  const kKeepEvery = 60 * 1000;
  const published = document.documentElement.dataset.follow === "files";
  const note = document.getElementById("offlineNote");
  let keptAt = 0;
  const two = (n) => String(n).padStart(2, "0");

  function clock(ms) {
    const at = new Date(ms);
    return two(at.getHours()) + ":" + two(at.getMinutes()) + ":" + two(at.getSeconds());
  }

  function showOffline(storedAt) {
    note.textContent = "Offline \u00b7 last updated " + (storedAt ? clock(storedAt) : "earlier");
    note.hidden = false;
    document.body.classList.add("offline");
  }

  function showLive() {
    note.hidden = true;
    document.body.classList.remove("offline");
  }

  function keepView() {
    if (!navigator.serviceWorker.controller || document.body.classList.contains("offline")) return;
    keptAt = Date.now();
    fetch(published ? "view.json" : "api/view.json", { cache: "no-store" }).catch(() => {});
  }

  if (!("serviceWorker" in navigator)) return;
  new MutationObserver(() => Date.now() - keptAt > kKeepEvery && keepView())
    .observe(document.body, { attributes: true, attributeFilter: ["data-seq"] });
  document.addEventListener("visibilitychange", () => document.visibilityState === "hidden" && keepView());
  navigator.serviceWorker.addEventListener("message", (e) => {
    const message = e.data || {};
    if (message.type === "kelvo-offline") showOffline(message.storedAt);
    else if (message.type === "kelvo-online") showLive();
  });
  navigator.serviceWorker.addEventListener("controllerchange", keepView);
  window.addEventListener("online", showLive);
  navigator.serviceWorker.register("sw.js").catch(() => {});
})();
