"use strict";
// The scorebug for broadcast software: transparent, fixed 1920x1080, animated on a goal. A goal
// card (a lower third) shows each goal for `hold` seconds (?hold=8); ?moments=goal,card,sub chooses
// which moments get one (sub: a substitution, who came on and who went off).
(function () {
  const kDefaultHold = 8;
  const kMaxHold = 600;
  const params = new URLSearchParams(location.search);
  const holdSeconds = Number(params.get("hold"));
  const hold = params.has("hold") && holdSeconds >= 0 && holdSeconds <= kMaxHold ? holdSeconds : kDefaultHold;
  // The moments' types by the names the address gives them.
  const kTypeOfName = { sub: "substitution" };
  const shownTypes = new Set((params.get("moments") || "goal").split(",").map((t) => t.trim()).map((t) => kTypeOfName[t] || t));
  let seq = null;
  let board = null;
  let colors = null;
  let hideTimer = null;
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

  // The period and the minute, or FINAL (and FINAL (OT) after overtime) once the game is over.
  function statusText(board) {
    if (board.Status && board.Status.startsWith("Final")) return board.Status.toUpperCase();
    if (board.Status === "Not started") return board.PeriodLabel || board.Period;
    if (board.Status && board.Status.startsWith("End of ")) return "END " + board.PeriodLabel;
    const period = board.PeriodLabel || board.Period;
    return board.Minute ? period + " " + board.Minute : period;
  }

  function draw(game) {
    if (game.seq === seq) return;
    seq = game.seq;
    board = game.scoreboard;
    // The teams' colours, as the live page shows them.
    colors = {
      home: window.kelvoTeamColors(game.colors.home, "#800000"),
      visitor: window.kelvoTeamColors(game.colors.visitor, "#000080"),
    };
    const style = document.documentElement.style;
    window.kelvoSetTeamColors(style, "home", game.colors.home, "#800000");
    window.kelvoSetTeamColors(style, "visitor", game.colors.visitor, "#000080");
    el("visitor").textContent = board.AwayShort;
    el("home").textContent = board.HomeShort;
    setScore("visitorScore", board.AwayScore);
    setScore("homeScore", board.HomeScore);
    el("period").textContent = statusText(board);
    el("lastGoal").textContent = board.LastGoal;
    el("lastGoal").classList.toggle("shown", board.LastGoal !== "");
    document.body.dataset.seq = String(seq);
  }

  function hideCard() {
    el("card").classList.remove("shown");
    document.body.dataset.card = "hidden";
  }

  function numbered(player) {
    return [player.uni ? "#" + player.uni : "", player.name || ""].join(" ").trim();
  }

  // Who came on for whom; the play's text where it names nobody the roster holds.
  function substitutionWho(moment) {
    if (!moment.player || !moment.off) return moment.text || "";
    return numbered(moment.player) + " for " + numbered(moment.off);
  }

  // The card's class, its kind and who it names.
  function cardTexts(moment) {
    if (moment.type === "substitution") return ["card sub", "SUB", substitutionWho(moment)];
    const who = numbered(moment.player || {});
    if (moment.type === "goal") return ["card", "GOAL", who];
    return ["card " + moment.card, moment.card.toUpperCase() + " CARD", who];
  }

  function showCard(moment) {
    if (!shownTypes.has(moment.type) || !["goal", "card", "substitution"].includes(moment.type)) return;
    const home = moment.team === "H";
    const card = el("card");
    const [className, kind, who] = cardTexts(moment);
    card.className = className;
    el("cardKind").textContent = kind;
    el("cardTeam").textContent = board ? (home ? board.HomeShort : board.AwayShort) : moment.team;
    el("cardWho").textContent = who;
    el("cardMinute").textContent = moment.minute || "";
    if (colors) {
      const team = home ? colors.home : colors.visitor;
      card.style.setProperty("--card-back", team.color);
      card.style.setProperty("--card-text", team.text);
    }
    void card.offsetWidth;  // slides in again for a second goal
    card.classList.add("shown");
    document.body.dataset.card = "shown";
    if (hideTimer !== null) clearTimeout(hideTimer);
    hideTimer = setTimeout(hideCard, hold * 1000);
  }

  // A published copy has no event stream: its moments come from moments.json beside it, polled.
  // The moments already there when the overlay opens get no card.
  function pollPublishedMoments() {
    let seen = null;
    window
      .kelvoPoller("moments.json", (log) => {
        const moments = log.moments || [];
        if (seen !== null) moments.filter((m) => m.seq > seen).forEach(showCard);
        seen = moments.reduce((newest, m) => Math.max(newest, m.seq), seen || 0);
      })
      .start();
  }

  window.kelvoFollow(draw, { onMoment: showCard });
  if (document.documentElement.dataset.follow === "files") pollPublishedMoments();
})();
