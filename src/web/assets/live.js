"use strict";
// The live page: the band, and the game's seven pages as tables drawn from the server's page
// documents. Each snapshot brings only the band and the pages' tags; a page is fetched again only
// when its tag changed, and drawn into the DOM in place, so that scroll positions and keyboard
// focus stay.
(function () {
  const kStaleAfter = 2 * 60 * 1000;
  const kGoalShownFor = 8000;
  const kScoreMarkedFor = 3000;
  const kShortTitles = { general: "Info", summary: "Box", team: "Teams", plays: "Plays", scoring: "Scores" };
  // Column headings a phone shows shorter, so that a field-hockey game's eleven columns fit.
  const kShortColumns = { Goals: "G", Ast: "A", Shots: "Sh", Fouls: "Fl", DSave: "DSv", Minutes: "Min", Saves: "Sv" };
  const kFilters = [["all", "All"], ["goal", "Goals"], ["card", "Cards"], ["shot", "Shots"]];
  const published = document.documentElement.dataset.follow === "files";

  let current = null;
  let shownTab = location.hash.slice(1) || "summary";
  let shownPlayer = null;
  let playerOpener = null;
  let goalTimer = null;
  let playsFilter = "all";
  // A long game's periods show their plays a few hundred at a time, so that the page stays light.
  const kPlaysShown = 200;
  const playsShown = {};
  let newestFirst = window.matchMedia("(max-width: 599px)").matches;
  const pageTags = {};
  const pageDocs = {};

  const el = (id) => document.getElementById(id);
  const two = (n) => String(n).padStart(2, "0");

  function make(tag, attributes, text) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) node.setAttribute(name, value);
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function setText(id, text) {
    const node = el(id);
    if (node.textContent !== text) node.textContent = text;
  }

  // ---- Colours -------------------------------------------------------------------------------

  function drawColors(colors) {
    const style = document.documentElement.style;
    window.kelvoSetTeamColors(style, "home", colors.home || colors.homeText, "#800000");
    window.kelvoSetTeamColors(style, "visitor", colors.visitor || colors.visitorText, "#000080");
  }

  // ---- The band ------------------------------------------------------------------------------

  function setScore(id, text) {
    const node = el(id);
    if (node.textContent === text) return;
    if (node.textContent !== "-") {
      node.classList.add("changed");
      setTimeout(() => node.classList.remove("changed"), kScoreMarkedFor);
    }
    node.textContent = text;
  }

  // "Final", "End of 2nd" and "Not started" say it all; a running game shows its period.
  function stateText(board, band) {
    const status = board.Status || "";
    if (status !== "" && status !== "In progress") return status;
    return board.PeriodLabel || band.period;
  }

  function isFinal(board) {
    return /^Final/.test(board.Status || "");
  }

  // "HOL 7–0 RVB · Final": the score and where the game stands, for the browser's tab.
  function tabTitleText(band, state, minute) {
    const score = band.home + " " + band.homeScore + "\u2013" + band.visitorScore + " " + band.visitor;
    return [score, [state, minute].filter((part) => part !== "").join(" ")].join(" \u00b7 ");
  }

  function drawBand(view) {
    const band = view.band;
    const board = view.scoreboard;
    setText("home", band.home);
    setText("visitor", band.visitor);
    setScore("homeScore", band.homeScore);
    setScore("visitorScore", band.visitorScore);
    const state = stateText(board, band);
    setText("period", state);
    const running = !board.Status || board.Status === "In progress";
    const minute = running ? board.Minute || "" : "";
    setText("minute", minute);
    setText("caption", band.caption);
    document.title = tabTitleText(band, state, minute);
    const at = new Date(view.changedAt);
    setText("updated", "Updated " + two(at.getHours()) + ":" + two(at.getMinutes()) + ":" + two(at.getSeconds()));
  }

  // ---- Goals and the final, shown and announced ----------------------------------------------

  function announce(text) {
    el("announce").textContent = text;
  }

  function showGoal(side, text) {
    const banner = el("goalBanner");
    banner.textContent = text;
    banner.className = "goalbanner team-" + side;
    banner.hidden = false;
    clearTimeout(goalTimer);
    goalTimer = setTimeout(() => { banner.hidden = true; }, kGoalShownFor);
  }

  function scoreLine(board) {
    return board.HomeShort + " " + board.HomeScore + ", " + board.AwayShort + " " + board.AwayScore;
  }

  // A moment says who scored and who assisted.
  function onMoment(moment) {
    if (moment.type === "goal") {
      const who = moment.player ? moment.player.name : "";
      const assists = (moment.assists || []).map((a) => a.name).join(", ");
      const board = current ? current.scoreboard : {};
      const team = moment.team === "H" ? board.HomeShort : board.AwayShort;
      const score = moment.score ? board.HomeShort + " " + moment.score.home + ", " + board.AwayShort + " " + moment.score.visitor : "";
      const text = "Goal " + (team || "") + ": " + who + (assists ? " (assist " + assists + ")" : "") + " " + (moment.minute || "") + ". " + score;
      showGoal(moment.team === "H" ? "H" : "V", text);
      announce(text);
    } else if (moment.type === "final") {
      announce("Final. " + (current ? scoreLine(current.scoreboard) : ""));
    }
  }

  // What no moment told (a server without moments, a score corrected upwards): a score that went
  // up is a goal, and the last goal's field tells whose.
  function noticeChanges(before, after, told) {
    const was = before.scoreboard;
    const now = after.scoreboard;
    for (const [side, field] of [["H", "HomeScore"], ["V", "AwayScore"]]) {
      if (!told.has("goal") && Number(now[field]) > Number(was[field])) {
        const text = "Goal: " + (now.LastGoal || "") + ". " + scoreLine(now);
        showGoal(side, text);
        announce(text);
      }
    }
    if (!told.has("final") && isFinal(now) && !isFinal(was)) announce("Final. " + scoreLine(now));
  }

  // ---- Tabs (the ARIA tabs pattern) ----------------------------------------------------------

  function tabTitle(page, band) {
    if (page.id === "home") return band.home || page.title;
    if (page.id === "visitor") return band.visitor || page.title;
    return kShortTitles[page.id] || page.title;
  }

  function ensureTabs(view) {
    const tabs = el("tabs");
    const main = el("pages");
    const pages = centre.withPages(view.pages);
    if (!pages.some((p) => p.id === shownTab)) shownTab = pages[0].id;
    for (const page of pages) {
      let tab = el("tab-" + page.id);
      if (!tab) {
        tab = make("button", { type: "button", role: "tab", id: "tab-" + page.id, "aria-controls": "page-" + page.id });
        tab.dataset.page = page.id;
        tab.append(make("span", { class: "long" }), make("span", { class: "short" }));
        tab.addEventListener("click", () => showTab(page.id));
        tabs.appendChild(tab);
        const panel = make("section", { id: "page-" + page.id, class: "page", role: "tabpanel", "aria-labelledby": "tab-" + page.id, tabindex: "0" });
        panel.hidden = true;
        main.appendChild(panel);
      }
      if (tab.firstChild.textContent !== page.title) tab.firstChild.textContent = page.title;
      const short = tabTitle(page, view.band);
      if (tab.lastChild.textContent !== short) tab.lastChild.textContent = short;
    }
    selectTab(shownTab);
  }

  function selectTab(id) {
    for (const tab of el("tabs").children) {
      const selected = tab.dataset.page === id;
      tab.setAttribute("aria-selected", String(selected));
      tab.tabIndex = selected ? 0 : -1;
      el("page-" + tab.dataset.page).hidden = !selected;
    }
  }

  function showTab(id) {
    shownTab = id;
    history.replaceState(null, "", "#" + id);
    selectTab(id);
    loadPage(id);
  }

  // Arrow keys, Home and End move between the tabs; the moved-to tab is shown.
  el("tabs").addEventListener("keydown", (e) => {
    const tabs = Array.from(el("tabs").children);
    const at = tabs.indexOf(document.activeElement);
    if (at < 0) return;
    const moves = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 };
    if (!(e.key in moves)) return;
    e.preventDefault();
    const next = tabs[(moves[e.key] + tabs.length) % tabs.length];
    next.focus();
    showTab(next.dataset.page);
  });

  // ---- Pages ---------------------------------------------------------------------------------

  function pageUrl(id) {
    return published ? "page-" + id + ".json" : "api/page/" + id + ".json";
  }

  function loadPage(id) {
    if (!current) return;
    if (centre.has(id)) {
      loadCentre();
      return;
    }
    const page = current.pages.find((p) => p.id === id);
    if (!page || pageTags[id] === page.tag) return;
    const asked = page.tag;
    fetch(pageUrl(id), { cache: "no-cache" })
      .then((r) => (r.status === 200 ? r.json() : null))
      .then((doc) => {
        if (!doc) return;
        pageTags[id] = asked;
        pageDocs[id] = doc;
        drawPage(id);
      })
      .catch(() => {});
  }

  function playerButton(team, uni, name) {
    if (!uni) return document.createTextNode(name);
    const button = make("button", { type: "button", class: "playerline" }, name);
    button.dataset.team = team;
    button.dataset.uni = uni;
    return button;
  }

  function drawTable(section) {
    const box = make("section", { class: "block" + (section.team ? " team-" + section.team : "") });
    box.appendChild(make("h2", {}, section.heading));
    // A table of words lays each row out as lines on a phone.
    const words = section.num >= section.cols.length && section.cols.length > 3;
    const table = make("table", { class: words ? "words" : "figures" });
    const head = make("tr");
    section.cols.forEach((name, i) => {
      const th = make("th", { scope: "col", class: i >= section.num ? "n" : "" });
      if (kShortColumns[name]) {
        th.append(make("span", { class: "long" }, name), make("abbr", { class: "short", title: name }, kShortColumns[name]));
      } else {
        th.textContent = name;
      }
      head.appendChild(th);
    });
    table.appendChild(make("thead")).appendChild(head);
    const body = make("tbody");
    for (const row of section.rows) {
      const tr = make("tr", row.total ? { class: "total" } : {});
      row.cells.forEach((cell, i) => {
        const isName = section.cols[i] === "Player" || section.cols[i] === "Goalie";
        const td = make(i === 1 && isName ? "th" : "td", { class: i >= section.num ? "n" : "" });
        if (i === 1 && isName) td.setAttribute("scope", "row");
        if (words) td.dataset.label = section.cols[i];
        if (isName && row.uni) td.appendChild(playerButton(section.team, row.uni, cell));
        else if (cell !== "") td.appendChild(document.createTextNode(cell));
        tr.appendChild(td);
      });
      body.appendChild(tr);
    }
    table.appendChild(body);
    box.appendChild(table);
    return box;
  }

  function drawFacts(section) {
    const box = make("section", { class: "block facts" });
    box.appendChild(make("h2", {}, section.heading));
    const list = make("dl");
    for (const [label, value] of section.items) list.append(make("dt", {}, label), make("dd", {}, value));
    box.appendChild(list);
    return box;
  }

  // A play's first line holds the clock in its first seven characters; its wrapped lines go on
  // after a "-" in that column.
  function playText(lines, mark) {
    if (mark === "note") return { clock: "", text: lines.map((l) => l.trim()).join(" ") };
    const first = lines[0] || "";
    const rest = lines.slice(1).map((l) => l.replace(/^-\s+/, ""));
    return { clock: first.slice(0, 6).trim(), text: [first.slice(7)].concat(rest).join(" ").trim() };
  }

  function drawPlays(section) {
    const box = make("section", { class: "block plays" });
    box.appendChild(make("h2", {}, section.heading));
    const list = make("ol", { class: "playlist" });
    const ordered = newestFirst ? section.items.slice().reverse() : section.items;
    const items = ordered.filter((item) => playsFilter === "all" || item.mark === playsFilter || (playsFilter === "shot" && item.mark === "goal"));
    const limit = playsShown[section.heading] || kPlaysShown;
    for (const item of items.slice(0, limit)) {
      const { clock, text } = playText(item.lines, item.mark);
      const li = make("li", { class: "mark-" + item.mark + " team-" + item.team });
      if (clock && clock !== "-") li.appendChild(make("span", { class: "clock" }, clock));
      li.appendChild(make("span", { class: "text" }, text));
      list.appendChild(li);
    }
    box.appendChild(list);
    if (items.length > limit) {
      const more = make("button", { type: "button", class: "more" }, "Show " + Math.min(kPlaysShown, items.length - limit) + " more of " + (items.length - limit));
      more.dataset.period = section.heading;
      box.appendChild(more);
    }
    return box;
  }

  function playsControls() {
    const bar = make("div", { class: "playsbar", role: "group", "aria-label": "Which plays" });
    for (const [value, label] of kFilters) {
      const button = make("button", { type: "button", class: "filter", "aria-pressed": String(playsFilter === value) }, label);
      button.dataset.filter = value;
      bar.appendChild(button);
    }
    const order = make("button", { type: "button", class: "order", "aria-pressed": String(newestFirst) }, "Newest first");
    bar.appendChild(order);
    return bar;
  }

  function drawSection(section) {
    if (section.kind === "facts") return drawFacts(section);
    if (section.kind === "plays") return drawPlays(section);
    return drawTable(section);
  }

  function pageBody(id, doc) {
    const body = make("div");
    if (id === "plays") body.appendChild(playsControls());
    const grid = make("div", { class: "grid" });
    const sections = id === "plays" && newestFirst ? doc.sections.slice().reverse() : doc.sections;
    for (const section of sections) grid.appendChild(drawSection(section));
    body.appendChild(grid);
    return body;
  }

  function drawPage(id) {
    const doc = pageDocs[id];
    if (doc) placeBody(id, pageBody(id, doc));
  }

  function placeBody(id, fresh) {
    const panel = el("page-" + id);
    if (!panel) return;
    if (panel.firstChild) morph(panel.firstChild, fresh);
    else panel.appendChild(fresh);
  }

  // ---- The line-ups and the timeline (matchcentre.js) ----------------------------------------

  // Both are drawn from the game document, fetched again for each snapshot while one is shown
  // (an unchanged game costs a 304).
  const centre = window.kelvoMatchCentre;
  let centreAsked = null;

  function gameUrl() {
    if (published) return "game.json";
    const delay = new URLSearchParams(location.search).get("delay");
    return "api/game.json" + (delay !== null ? "?delay=" + encodeURIComponent(delay) : "");
  }

  function loadCentre() {
    if (centreAsked === current.seq) return;
    const asked = (centreAsked = current.seq);
    fetch(gameUrl(), { cache: "no-cache" })
      .then((r) => (r.status === 200 ? r.json() : null))
      .then((game) => {
        // A later snapshot's answer may have come first.
        if (game && asked === centreAsked) for (const id of centre.ids) placeBody(id, centre.body(id, game));
        else if (!game && asked === centreAsked) centreAsked = null;
      })
      .catch(() => {
        if (asked === centreAsked) centreAsked = null;
      });
  }

  // Makes the node like the drawn one, changing only what differs, so that a focused element and
  // the scroll position stay where they are.
  function morph(from, to) {
    if (from.nodeType === Node.TEXT_NODE) {
      if (from.nodeValue !== to.nodeValue) from.nodeValue = to.nodeValue;
      return;
    }
    for (const a of Array.from(from.attributes)) if (!to.hasAttribute(a.name)) from.removeAttribute(a.name);
    for (const a of Array.from(to.attributes)) if (from.getAttribute(a.name) !== a.value) from.setAttribute(a.name, a.value);
    const old = Array.from(from.childNodes);
    const now = Array.from(to.childNodes);
    now.forEach((node, i) => {
      if (i < old.length && old[i].nodeName === node.nodeName) morph(old[i], node);
      else if (i < old.length) from.replaceChild(node, old[i]);
      else from.appendChild(node);
    });
    for (let i = now.length; i < old.length; i++) from.removeChild(old[i]);
  }

  el("pages").addEventListener("click", (e) => {
    const filter = e.target.closest("button.filter");
    if (filter) {
      playsFilter = filter.dataset.filter;
      drawPage("plays");
      return;
    }
    const more = e.target.closest("button.more");
    if (more) {
      playsShown[more.dataset.period] = (playsShown[more.dataset.period] || kPlaysShown) + kPlaysShown;
      drawPage("plays");
      return;
    }
    if (e.target.closest("button.order")) {
      newestFirst = !newestFirst;
      drawPage("plays");
      return;
    }
    const line = e.target.closest("button.playerline");
    if (line) openPlayer(line);
  });

  // ---- The player panel ----------------------------------------------------------------------

  // The player's figures: a row for each figure, a column for the game, the season and the career.
  function figureSection(table, team) {
    return { heading: table.heading, team, cols: ["Figure"].concat(table.spans), num: 1, rows: table.rows.map((cells) => ({ cells })) };
  }

  function playerPeriods(periods) {
    const box = make("div");
    for (const period of periods.filter((p) => p.plays.length > 0)) {
      box.appendChild(make("h4", {}, period.period + " period"));
      const list = make("ol", { class: "playlist" });
      for (const play of period.plays) list.appendChild(make("li", {}, play));
      box.appendChild(list);
    }
    if (!box.firstChild) box.appendChild(make("p", { class: "playernote" }, "No plays name the player."));
    return box;
  }

  function drawPlayer(player) {
    if (!shownPlayer) return;
    setText("playerCaption", player.caption || player.message || "");
    setText("playerGameStats", player.gameStats || "");
    el("playerStats").replaceChildren(...(player.tables || []).map((table) => drawTable(figureSection(table, player.team))));
    setText("playerPlaysLabel", player.playsLabel || "");
    el("playerPlays").replaceChildren(...(player.periods ? [playerPeriods(player.periods)] : []));
    const wasHidden = el("player").hidden;
    el("player").hidden = false;
    if (wasHidden) el("playerCaption").focus();
  }

  function loadPlayer() {
    if (!shownPlayer) return;
    const team = encodeURIComponent(shownPlayer.team);
    const uni = encodeURIComponent(shownPlayer.uni.trim());
    // The published copy holds one file for each player.
    const url = published ? "player-" + team + "-" + uni + ".json" : "api/player.json?team=" + team + "&uni=" + uni;
    fetch(url, { cache: "no-store" })
      .then((r) => (r.status === 200 || r.status === 404 ? r.json() : null))
      .then((player) => player && drawPlayer(player))
      .catch(() => {});
  }

  function openPlayer(line) {
    playerOpener = line;
    shownPlayer = { team: line.dataset.team, uni: line.dataset.uni };
    loadPlayer();
  }

  function closePlayer() {
    if (!shownPlayer) return;
    shownPlayer = null;
    el("player").hidden = true;
    // Back to the line that opened it, or to the same player's line if the page was redrawn.
    if (playerOpener && playerOpener.isConnected) playerOpener.focus();
    playerOpener = null;
  }

  // Tab and Shift+Tab stay inside the open panel.
  el("player").addEventListener("keydown", (e) => {
    if (e.key !== "Tab") return;
    const close = el("playerClose");
    const first = el("playerCaption");
    const last = close;
    if (e.shiftKey && document.activeElement === first) {
      e.preventDefault();
      last.focus();
    } else if (!e.shiftKey && document.activeElement === last) {
      e.preventDefault();
      first.focus();
    }
  });

  // ---- Each snapshot -------------------------------------------------------------------------

  // A final game changes no more: it is never stale.
  function markStale() {
    if (!current) return;
    const age = Date.now() - Date.parse(current.changedAt);
    document.body.classList.toggle("stale", !isFinal(current.scoreboard) && age > kStaleAfter);
  }

  function draw(view) {
    if (current && current.seq === view.seq) return;
    const before = current;
    current = view;
    drawColors(view.colors);
    drawBand(view);
    ensureTabs(view);
    if (before) {
      const moments = view.moments || [];
      for (const moment of moments) onMoment(moment);
      noticeChanges(before, view, new Set(moments.map((m) => m.type)));
    }
    loadPage(shownTab);
    document.body.dataset.seq = String(view.seq);
    markStale();
    // An open player shows the new game's figures.
    loadPlayer();
  }

  el("playerClose").addEventListener("click", closePlayer);
  el("player").addEventListener("click", (e) => e.target === el("player") && closePlayer());
  document.addEventListener("keydown", (e) => e.key === "Escape" && closePlayer());

  // A game of a wall lives at "g/<id>/" below it, served or published: its page leads back.
  function showWallLink() {
    el("wallNav").hidden = !/\/g\/[a-z0-9-]+\/(index\.html)?$/.test(location.pathname);
  }

  showWallLink();
  setInterval(markStale, 5000);
  window.kelvoFollow(draw, { view: true });
})();
