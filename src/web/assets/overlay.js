"use strict";
// The scorebug for broadcast software: transparent, fixed 1920x1080, animated on a goal.
(function () {
  const kPollEvery = 2000;
  let seq = null;
  let pollTimer = null;
  const el = (id) => document.getElementById(id);

  function setScore(id, text) {
    const node = el(id);
    if (node.textContent === text) return;
    const wasShown = node.textContent !== "";
    node.textContent = text;
    if (!wasShown) return;
    node.classList.remove("goal");
    void node.offsetWidth;  // restarts the animation
    node.classList.add("goal");
  }

  function draw(game) {
    if (game.seq === seq) return;
    seq = game.seq;
    const board = game.scoreboard;
    const style = document.documentElement.style;
    style.setProperty("--home-back", game.colors.homeBack);
    style.setProperty("--home-text", game.colors.homeText);
    style.setProperty("--visitor-back", game.colors.visitorBack);
    style.setProperty("--visitor-text", game.colors.visitorText);
    el("visitor").textContent = board.AwayShort;
    el("home").textContent = board.HomeShort;
    setScore("visitorScore", board.AwayScore);
    setScore("homeScore", board.HomeScore);
    el("period").textContent = board.PeriodLabel || board.Period;
    el("lastGoal").textContent = board.LastGoal;
    el("lastGoal").classList.toggle("shown", board.LastGoal !== "");
    document.body.dataset.seq = String(seq);
  }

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

  if (window.EventSource) {
    const events = new EventSource("/api/events");
    events.addEventListener("game", (e) => draw(JSON.parse(e.data)));
    events.addEventListener("open", () => {
      if (pollTimer !== null) clearInterval(pollTimer);
      pollTimer = null;
    });
    events.addEventListener("error", startPolling);
  } else {
    startPolling();
  }
})();
