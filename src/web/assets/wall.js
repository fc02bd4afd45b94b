"use strict";
// The wall: one tile per game the server follows, from its wall event stream (one event per
// changed game), or, while the stream is down, from the games list polled every 2 s. A published
// copy is files on a web server, and polls the games list beside it.
(function () {
  const kGoalShownFor = 3000;
  // Across a room a goal is seen later: the television's tiles hold it longer.
  const kGoalShownOnTv = 10000;
  // Live games first, then those still to come, then the finished ones.
  const kGroupOf = { live: 0, notStarted: 1, waiting: 1, final: 2 };
  // A game whose file went away: after every other, under its own heading.
  const kGoneGroup = 3;
  const kFilters = { show: ["live", "final", "all"], sport: ["soccer", "fieldHockey", "all"] };
  const published = document.documentElement.dataset.follow === "files";

  // id -> { entry, tile, order, at }; order: where the server lists the game; at: the wall's
  // sequence number of the event that brought the entry (0 for a polled one).
  const games = new Map();
  let nextOrder = 0;
  const chosen = { show: "all", sport: "all" };

  const el = (id) => document.getElementById(id);
  const two = (n) => String(n).padStart(2, "0");

  function make(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function setText(node, text) {
    if (node.textContent !== text) node.textContent = text;
  }

  // ---- Colours, as the game page reads them ----------------------------------------------------

  function drawColors(tile, entry) {
    window.kelvoSetTeamColors(tile.style, "home", entry.home && entry.home.color, "#800000");
    window.kelvoSetTeamColors(tile.style, "visitor", entry.visitor && entry.visitor.color, "#000080");
  }

  // ---- One tile ------------------------------------------------------------------------------

  // The tile's parts, made once and then changed in place.
  function makeTile() {
    const tile = make("li", "tile");
    const link = tile.appendChild(make("a", "tilelink"));
    const names = link.appendChild(make("p", "names"));
    names.append(make("span", "home"), make("span", "visitor"));
    const band = link.appendChild(make("div", "band"));
    const home = band.appendChild(make("p", "team home"));
    home.append(make("span", "id"), make("span", "score"));
    const state = band.appendChild(make("p", "state"));
    state.append(make("span", "period"), make("span", "minute"));
    const visitor = band.appendChild(make("p", "team visitor"));
    visitor.append(make("span", "score"), make("span", "id"));
    const foot = link.appendChild(make("div", "foot"));
    foot.append(make("p", "note"), make("p", "sport"));
    // The game's score card, for staff to post: the final card once the game is over.
    const card = tile.appendChild(make("a", "cardlink"));
    card.textContent = "Score card";
    return tile;
  }

  function part(tile, selector) {
    return tile.querySelector(selector);
  }

  // "Ann Lee" and "Lee, Ann" both as "Lee": a tile has room for the family name.
  function familyName(name) {
    const text = (name || "").trim();
    if (text.includes(",")) return text.slice(0, text.indexOf(",")).trim();
    const words = text.split(/\s+/);
    return words[words.length - 1];
  }

  function goalText(goal) {
    return (familyName(goal.player) + " " + (goal.minute || "")).trim();
  }

  // "Final", "End of 2nd" and "Not started" say it all; a running game shows its period.
  function stateText(entry) {
    if (entry.state === "waiting") return "Waiting";
    if (entry.state === "final") return "Final";
    if (entry.status && entry.status !== "In progress") return entry.status;
    return entry.period || "";
  }

  // "Starts 7:00 pm, 09/27/2025", as the game file gives them; "" when it gives neither.
  function startText(entry) {
    const when = [entry.start, entry.date].filter(Boolean).join(", ");
    return when ? "Starts " + when : "";
  }

  function noteText(entry) {
    if (entry.state === "waiting") return "Waiting for the game";
    if (entry.state === "notStarted" && startText(entry)) return startText(entry);
    return entry.lastGoal ? "Last goal: " + goalText(entry.lastGoal) : "No goals yet";
  }

  function sportName(entry) {
    return entry.sport === "fieldHockey" ? "Field hockey" : "Soccer";
  }

  function teamOf(entry, side) {
    return entry[side] || { code: "", name: "", score: "" };
  }

  function drawTile(tile, entry) {
    const home = teamOf(entry, "home");
    const visitor = teamOf(entry, "visitor");
    const waiting = entry.state === "waiting";
    tile.dataset.id = entry.id;
    tile.dataset.state = entry.state;
    tile.dataset.sport = entry.sport;
    tile.classList.toggle("gone", Boolean(entry.gone));
    drawColors(tile, entry);
    const link = part(tile, ".tilelink");
    if (link.getAttribute("href") !== entry.href) link.setAttribute("href", entry.href);
    setText(part(tile, ".names .home"), waiting ? entry.id : home.name);
    setText(part(tile, ".names .visitor"), waiting ? "" : visitor.name);
    setText(part(tile, ".home .id"), home.code);
    setText(part(tile, ".visitor .id"), visitor.code);
    setText(part(tile, ".home .score"), waiting ? "-" : home.score);
    setText(part(tile, ".visitor .score"), waiting ? "-" : visitor.score);
    setText(part(tile, ".period"), stateText(entry));
    // A gone game's minute would be an old one.
    const running = entry.state === "live" && (!entry.status || entry.status === "In progress") && !entry.gone;
    setText(part(tile, ".minute"), running ? entry.minute || "" : "");
    setText(part(tile, ".note"), (entry.gone ? "Gone: last shown. " : "") + noteText(entry));
    setText(part(tile, ".sport"), waiting ? "" : sportName(entry));
    part(tile, ".foot").className = "foot" + (entry.lastGoal ? " team-" + entry.lastGoal.team : "");
    drawCardLink(part(tile, ".cardlink"), entry, waiting);
  }

  function drawCardLink(card, entry, waiting) {
    card.hidden = waiting;
    const kind = entry.state === "final" ? "final" : "score";
    const href = entry.href + "api/card/" + kind + ".png?size=1080x1080";
    if (card.getAttribute("href") !== href) card.setAttribute("href", href);
  }

  // ---- Goals and finals, shown and announced -------------------------------------------------

  function announce(text) {
    el("announce").textContent = text;
  }

  function scoreLine(entry) {
    const home = teamOf(entry, "home");
    const visitor = teamOf(entry, "visitor");
    return home.code + " " + home.score + ", " + visitor.code + " " + visitor.score;
  }

  function flash(game, side) {
    const tile = game.tile;
    tile.classList.remove("goal-H", "goal-V");
    tile.classList.add("goal-" + side);
    clearTimeout(game.flashTimer);
    game.flashTimer = setTimeout(() => tile.classList.remove("goal-" + side), tv.on ? kGoalShownOnTv : kGoalShownFor);
  }

  // A team's score that rose from what the tile showed is a goal. A goal and the end that came
  // with it are said together.
  function noticeChanges(game, before, after) {
    if (before.state === "waiting") return;
    const news = [];
    for (const [side, key] of [["H", "home"], ["V", "visitor"]]) {
      if (Number(teamOf(after, key).score) > Number(teamOf(before, key).score)) {
        flash(game, side);
        const goal = after.lastGoal && after.lastGoal.team === side ? " " + goalText(after.lastGoal) : "";
        news.push("Goal " + teamOf(after, key).code + goal + ". " + scoreLine(after));
      }
    }
    if (after.state === "final" && before.state !== "final") news.push("Final: " + scoreLine(after));
    if (news.length > 0) announce(news.join(" "));
  }

  // ---- The wall: order and filters -----------------------------------------------------------

  function shown(entry) {
    const state = chosen.show === "all" || entry.state === chosen.show;
    return state && (chosen.sport === "all" || entry.sport === chosen.sport);
  }

  function groupOf(entry) {
    return entry.gone ? kGoneGroup : kGroupOf[entry.state] ?? 1;
  }

  function sorted() {
    return Array.from(games.values()).sort((a, b) => {
      const group = groupOf(a.entry) - groupOf(b.entry);
      return group !== 0 ? group : a.order - b.order;
    });
  }

  function listOf(game) {
    return el(game.entry.gone ? "goneTiles" : "tiles");
  }

  // Tiles are moved only when the order changed, and the focus stays on the tile that had it.
  function arrange() {
    const ordered = sorted();
    const focused = document.activeElement;
    const placed = [...el("tiles").children, ...el("goneTiles").children];
    const inOrder = ordered.length === placed.length &&
      ordered.every((game, i) => placed[i] === game.tile && game.tile.parentNode === listOf(game));
    if (!inOrder) {
      for (const game of ordered) listOf(game).appendChild(game.tile);
      if (focused && focused !== document.activeElement && el("board").contains(focused)) focused.focus();
    }
    let count = 0;
    for (const game of ordered) {
      const visible = shown(game.entry);
      game.tile.hidden = !visible;
      if (visible) count++;
    }
    const total = ordered.length;
    setText(el("count"), total === count ? "Games: " + total : "Games: " + count + " of " + total + " shown");
    const empty = el("empty");
    empty.hidden = count > 0;
    setText(empty, total === 0 ? "No games yet." : "No game matches the choice.");
    el("goneGroup").hidden = !ordered.some((game) => game.entry.gone && !game.tile.hidden);
    if (tv.on) tvPlaceSoon();
  }

  function draw(entry, at) {
    if (!entry || typeof entry.id !== "string") return;
    let game = games.get(entry.id);
    if (!game) {
      game = { entry, tile: makeTile(), order: nextOrder++, at, flashTimer: null };
      games.set(entry.id, game);
    } else {
      noticeChanges(game, game.entry, entry);
      game.entry = entry;
      game.at = at;
    }
    drawTile(game.tile, entry);
  }

  function drawUpdated() {
    const at = new Date();
    setText(el("updated"), "Updated " + two(at.getHours()) + ":" + two(at.getMinutes()) + ":" + two(at.getSeconds()));
  }

  // The whole list: its order is the server's, and a game it no longer lists goes. A game an
  // event brought after the list was made keeps what the event said.
  function drawList(list) {
    if (!list || !Array.isArray(list.games)) return;
    const newer = (game) => game && game.at > list.seq;
    const listed = new Set();
    list.games.forEach((entry, i) => {
      if (!newer(games.get(entry.id))) draw(entry, 0);
      const game = games.get(entry.id);
      if (game) game.order = i;
      listed.add(entry.id);
    });
    for (const [id, game] of games) {
      if (listed.has(id) || newer(game)) continue;
      game.tile.remove();
      games.delete(id);
    }
    nextOrder = list.games.length;
    arrange();
    drawUpdated();
    document.body.dataset.seq = String(list.seq);
  }

  function drawEvent(e) {
    draw(JSON.parse(e.data), Number(e.lastEventId) || 0);
    arrange();
    drawUpdated();
    document.body.dataset.seq = e.lastEventId;
  }

  // A game the server no longer follows (its file long gone) leaves the wall.
  function dropEvent(e) {
    const id = JSON.parse(e.data).id;
    const game = games.get(id);
    if (game) {
      game.tile.remove();
      games.delete(id);
    }
    arrange();
    document.body.dataset.seq = e.lastEventId;
  }

  // ---- The filters, kept in the address ------------------------------------------------------

  function readChoice() {
    const query = new URLSearchParams(location.search);
    for (const name of Object.keys(kFilters)) {
      const value = query.get(name);
      if (kFilters[name].includes(value)) chosen[name] = value;
      el("filters").querySelector(`input[name=${name}][value=${chosen[name]}]`).checked = true;
    }
  }

  el("filters").addEventListener("change", (e) => {
    const input = e.target;
    if (!(input.name in kFilters)) return;
    chosen[input.name] = input.value;
    const query = new URLSearchParams(location.search);
    if (input.value === "all") query.delete(input.name);
    else query.set(input.name, input.value);
    const search = query.toString();
    history.replaceState(null, "", location.pathname + (search ? "?" + search : "") + location.hash);
    arrange();
  });
  el("filters").addEventListener("submit", (e) => e.preventDefault());

  // ---- Television mode -----------------------------------------------------------------------
  // A wall across a room ("?tv=1", or a television's browser): the tiles fill the screen, as
  // big as the games shown allow, a page of them at a time, the pages turning slowly.
  const kTurnEvery = 15; // seconds a page stays
  const kMostColumns = 5;
  const kMostRows = 5;
  // Below these a tile's names no longer read from across the room (CSS pixels at 1080 lines).
  const kNarrowestTile = 340;
  const kLowestTile = 150;
  const kTileAspect = 2.4; // the width to height a tile reads best at

  const tv = { on: false, page: 0, pages: 1, every: kTurnEvery, timer: null, frame: 0 };

  function tvChosen(query) {
    if (query.get("tv") === "1") return true;
    if (query.get("tv") === "0") return false;
    // A television's browser: a wide screen, a remote control rather than a mouse.
    return window.matchMedia("(min-width: 1800px) and (hover: none) and (pointer: coarse)").matches;
  }

  // Columns and rows for count tiles on a board of width x height: the biggest tiles that fit,
  // no more than a page holds.
  function tvGrid(count, width, height) {
    const columns = Math.max(1, Math.min(kMostColumns, Math.floor(width / kNarrowestTile)));
    const rows = Math.max(1, Math.min(kMostRows, Math.floor(height / kLowestTile)));
    const wanted = Math.max(1, Math.min(count, columns * rows));
    let best = { columns: 1, rows: 1, size: 0 };
    for (let c = 1; c <= columns; c++) {
      const r = Math.ceil(wanted / c);
      if (r > rows) continue;
      const size = Math.min(width / c / kTileAspect, height / r);
      if (size > best.size) best = { columns: c, rows: r, size };
    }
    return best;
  }

  function drawPager() {
    el("pager").hidden = tv.pages < 2;
    setText(el("pageOf"), "Page " + (tv.page + 1) + " of " + tv.pages);
    setText(el("pageDots"), Array.from({ length: tv.pages }, (_, i) => (i === tv.page ? "\u25cf" : "\u25cb")).join(" "));
    document.body.dataset.page = String(tv.page + 1);
  }

  // The games shown, a page of them on the board; the others wait for their page.
  function tvPlace(shownGames) {
    const board = el("board");
    const grid = tvGrid(shownGames.length, board.clientWidth, board.clientHeight);
    const perPage = grid.columns * grid.rows;
    board.style.setProperty("--tv-columns", String(grid.columns));
    board.style.setProperty("--tv-rows", String(grid.rows));
    tv.pages = Math.max(1, Math.ceil(shownGames.length / perPage));
    tv.page = Math.min(tv.page, tv.pages - 1);
    shownGames.forEach((game, i) => game.tile.classList.toggle("off", Math.floor(i / perPage) !== tv.page));
    drawPager();
  }

  // Once a frame however many games changed: placing measures the board.
  function tvPlaceSoon() {
    if (tv.frame) return;
    tv.frame = requestAnimationFrame(() => {
      tv.frame = 0;
      const shownGames = sorted().filter((game) => !game.tile.hidden);
      tvPlace(shownGames);
      document.body.dataset.placed = String(shownGames.length);
    });
  }

  function turnPage() {
    tv.page = (tv.page + 1) % tv.pages;
    arrange();
  }

  // "turn=SECONDS" (1 to 600) sets how long a page stays.
  function startTv(query) {
    tv.on = tvChosen(query);
    if (!tv.on) return;
    const every = Number(query.get("turn"));
    if (Number.isInteger(every) && every >= 1 && every <= 600) tv.every = every;
    document.body.classList.add("tv");
    tv.timer = setInterval(turnPage, tv.every * 1000);
    window.addEventListener("resize", arrange);
  }

  // ---- Following the games -------------------------------------------------------------------

  function setDown(down) {
    document.body.classList.toggle("down", down);
    // A restarted server counts afresh: the polled list is the news now.
    if (down) for (const game of games.values()) game.at = 0;
  }

  // The list first, for the server's order; the stream's opening ends the polling. A published
  // copy has no stream.
  const follower = window.kelvoSwitch({
    poll: published ? "games.json" : "api/games.json",
    take: drawList,
    stream: published ? null : "api/events",
    listeners: { game: drawEvent, removed: dropEvent },
    pollFirst: true,
    onDown: setDown,
  });
  const follow = follower.start;
  const unfollow = follower.stop;

  readChoice();
  startTv(new URLSearchParams(location.search));
  arrange();
  follow();
  // A page the browser keeps for its Back button holds no connection: the few it opens to a
  // server are for the pages shown.
  window.addEventListener("pagehide", unfollow);
  window.addEventListener("pageshow", (e) => e.persisted && follow());
})();
