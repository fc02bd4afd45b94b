"use strict";
// The scorebug for broadcast software: transparent, fixed 1920x1080, animated on a goal.
(function () {
  let seq = null;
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

  window.kelvoFollow(draw);
})();
