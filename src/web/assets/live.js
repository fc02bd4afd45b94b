"use strict";
// The live page: draws each snapshot as it comes, never reloading the page.
(function () {
  const kStaleAfter = 2 * 60 * 1000;
  const kMarkers = { scoring: "VH", plays: "VHcs" };
  let current = null;
  let shownTab = location.hash.slice(1) || "summary";
  // A player's line opens the player's figures, as a double-click does in the viewer. The
  // published copy is plain files, with no player documents.
  const canOpenPlayers = document.documentElement.dataset.follow !== "files";
  let shownPlayer = null;

  const el = (id) => document.getElementById(id);
  const two = (n) => String(n).padStart(2, "0");

  function setText(id, text) {
    const node = el(id);
    if (node.textContent !== text) node.textContent = text;
  }

  function setScore(id, text) {
    const node = el(id);
    if (node.textContent === text) return;
    if (node.textContent !== "-") {
      node.classList.add("changed");
      setTimeout(() => node.classList.remove("changed"), 3000);
    }
    node.textContent = text;
  }

  function drawBand(game) {
    const band = game.band;
    setText("visitor", band.visitor);
    setText("home", band.home);
    setScore("visitorScore", band.visitorScore);
    setScore("homeScore", band.homeScore);
    setText("period", game.scoreboard.PeriodLabel || band.period);
    setText("caption", band.caption);
    setText("teamInfo", band.teamInfo.split("\r").join("\n"));
    setText("lastPlays", band.lastPlays.split("\r").join("\n"));
    document.title = band.caption;
  }

  function drawColors(colors) {
    const style = document.documentElement.style;
    style.setProperty("--page", colors.page);
    style.setProperty("--home-back", colors.homeBack);
    style.setProperty("--home-text", colors.homeText);
    style.setProperty("--visitor-back", colors.visitorBack);
    style.setProperty("--visitor-text", colors.visitorText);
  }

  function drawLine(line, markers) {
    const row = document.createElement("div");
    if (markers) {
      if (markers.includes(line.charAt(0))) row.className = line.charAt(0);
      row.textContent = line.slice(1);
    } else {
      row.textContent = line;
    }
    return row;
  }

  // A play's wrapped lines stay together in one entry, so that turning the order keeps them.
  function drawLines(block) {
    const list = document.createElement("div");
    list.className = "lines";
    const markers = kMarkers[block.marked] || "";
    const sizes = block.entries || block.lines.map(() => 1);
    let next = 0;
    for (const size of sizes) {
      const entry = document.createElement("div");
      entry.className = "entry";
      for (const line of block.lines.slice(next, next + size)) entry.appendChild(drawLine(line, markers));
      next += size;
      list.appendChild(entry);
    }
    return list;
  }

  function drawBlock(block) {
    const box = document.createElement("section");
    box.className = "block";
    if (block.label.trim() !== "") {
      const heading = document.createElement(block.lines.length ? "h3" : "pre");
      heading.textContent = block.label.split("\r").join("\n");
      box.appendChild(heading);
    }
    if (block.lines.length) box.appendChild(drawLines(block));
    if (canOpenPlayers && block.players) {
      box.classList.add("players");
      for (const row of box.querySelectorAll(".entry > div")) {
        row.addEventListener("click", () => openPlayer(block.players, uniOf(row.textContent)));
      }
    }
    return box;
  }

  // A player's line starts with the uniform.
  function uniOf(line) {
    return line.trim().split(/\s+/)[0] || "";
  }

  function fillLines(id, lines) {
    const list = el(id);
    list.replaceChildren();
    for (const line of lines) {
      const entry = document.createElement("div");
      entry.className = "entry";
      entry.appendChild(drawLine(line, ""));
      list.appendChild(entry);
    }
    list.hidden = lines.length === 0;
  }

  function drawPlayer(player) {
    if (!shownPlayer) return;
    setText("playerCaption", player.caption || player.message || "");
    setText("playerGameStats", (player.gameStats || "").split("\r").join("\n"));
    fillLines("playerStats", player.stats || []);
    setText("playerPlaysLabel", (player.playsLabel || "").split("\r").join("\n"));
    fillLines("playerPlays", player.plays || []);
    el("player").hidden = false;
  }

  function loadPlayer() {
    if (!shownPlayer) return;
    const query = "team=" + encodeURIComponent(shownPlayer.team) + "&uni=" + encodeURIComponent(shownPlayer.uni);
    fetch("/api/player.json?" + query, { cache: "no-store" })
      .then((r) => (r.status === 200 || r.status === 404 ? r.json() : null))
      .then((player) => player && drawPlayer(player))
      .catch(() => {});
  }

  function openPlayer(team, uni) {
    shownPlayer = { team, uni };
    loadPlayer();
  }

  function closePlayer() {
    shownPlayer = null;
    el("player").hidden = true;
  }

  function drawPages(game) {
    const tabs = el("tabs");
    const pages = el("pages");
    tabs.replaceChildren();
    pages.replaceChildren();
    if (!game.pages.some((p) => p.id === shownTab)) shownTab = game.pages[0].id;
    for (const page of game.pages) {
      const tab = document.createElement("button");
      tab.textContent = page.title;
      tab.setAttribute("role", "tab");
      tab.dataset.page = page.id;
      tab.setAttribute("aria-selected", String(page.id === shownTab));
      tab.addEventListener("click", () => showTab(page.id));
      tabs.appendChild(tab);
      const body = document.createElement("div");
      body.className = "page" + (page.id === shownTab ? " shown" : "");
      body.id = "page-" + page.id;
      const holder = page.id === "plays" ? document.createElement("div") : body;
      if (page.id === "plays") {
        holder.className = "periods";
        body.appendChild(holder);
      }
      for (const block of page.blocks) holder.appendChild(drawBlock(block));
      pages.appendChild(body);
    }
  }

  function showTab(id) {
    shownTab = id;
    history.replaceState(null, "", "#" + id);
    for (const tab of el("tabs").children) tab.setAttribute("aria-selected", String(tab.dataset.page === id));
    for (const page of el("pages").children) page.classList.toggle("shown", page.id === "page-" + id);
  }

  function markStale() {
    if (!current) return;
    const age = Date.now() - Date.parse(current.changedAt);
    document.body.classList.toggle("stale", age > kStaleAfter);
  }

  function draw(game) {
    if (current && current.seq === game.seq) return;
    current = game;
    drawColors(game.colors);
    drawBand(game);
    drawPages(game);
    const at = new Date(game.changedAt);
    setText("updated", "Updated " + two(at.getHours()) + ":" + two(at.getMinutes()) + ":" + two(at.getSeconds()));
    document.body.dataset.seq = String(game.seq);
    markStale();
    // An open player shows the new game's figures.
    loadPlayer();
  }

  el("playerClose").addEventListener("click", closePlayer);
  el("player").addEventListener("click", (e) => e.target === el("player") && closePlayer());
  document.addEventListener("keydown", (e) => e.key === "Escape" && closePlayer());

  setInterval(markStale, 5000);
  window.kelvoFollow(draw);
})();
