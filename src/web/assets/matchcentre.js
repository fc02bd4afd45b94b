"use strict";
// The live page's line-ups and timeline, drawn from the game document's members "lineups" and
// "timeline". Names, minutes and period names come as the server tells them; this only lays
// them out. live.js places the tabs and redraws them in place on each snapshot.
window.kelvoMatchCentre = (function () {
  // The tabs come after this one of the server's pages.
  const kAfter = "summary";
  const kPages = [
    { id: "lineups", title: "Line-ups" },
    { id: "timeline", title: "Timeline" },
  ];
  const kCardNames = { yellow: "Yellow card", red: "Red card", green: "Green card" };

  function make(tag, attributes, text) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) node.setAttribute(name, value);
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function nameOf(person) {
    return person ? person.displayName || person.name : "";
  }

  // ---- What the teams are called ---------------------------------------------------------------

  function teamsOf(game) {
    const teams = {};
    for (const team of game.teams || []) teams[team.side] = team;
    return teams;
  }

  // "HOL 2-1 RVB": home first, as the band reads.
  function scoreText(teams, score) {
    const id = (side) => (teams[side] ? teams[side].id : side);
    return id("H") + " " + score.home + "-" + score.visitor + " " + id("V");
  }

  // ---- Line-ups --------------------------------------------------------------------------------

  // A small mark beside a name: a shape, its meaning for a screen reader, and the minute.
  function mark(kind, meaning, minute) {
    const node = make("span", { class: "mark " + kind });
    node.append(make("span", { class: "sr-only" }, meaning + " "), document.createTextNode(minute));
    return node;
  }

  // The goals and cards of each player of a team, by uniform, in the timeline's order.
  function eventsByUni(timeline, side) {
    const events = {};
    for (const event of timeline) {
      if (event.team !== side || !event.player || !event.player.uni) continue;
      if (event.type !== "goal" && event.type !== "card") continue;
      (events[event.player.uni] = events[event.player.uni] || []).push(event);
    }
    return events;
  }

  function playerMarks(player, events) {
    const marks = [];
    for (const event of events) {
      if (event.type === "goal") marks.push(mark("goal", event.penalty ? "Goal (penalty)" : "Goal", event.minute));
      else marks.push(mark("card " + event.card, kCardNames[event.card] || "Card", event.minute));
    }
    player.moves.forEach((move, i) => {
      // A red card's mark tells the last going off of a player sent off.
      if (player.sentOff && i === player.moves.length - 1 && !move.on) return;
      marks.push(mark(move.on ? "on" : "off", move.on ? "On" : "Off", move.minute));
    });
    return marks;
  }

  function playerRow(player, events) {
    const row = make("tr");
    row.appendChild(make("td", { class: "n" }, player.uni));
    const name = make("th", { scope: "row" });
    name.appendChild(make("span", { class: "name" }, nameOf(player)));
    const marks = playerMarks(player, events[player.uni] || []);
    if (marks.length) {
      // Spaces between them, so that a screen reader and a copied text keep them apart.
      const holder = make("span", { class: "marks" });
      marks.forEach((node, i) => holder.append(...(i ? [" ", node] : [node])));
      name.append(" ", holder);
    }
    row.append(name, make("td", {}, player.position), make("td", { class: "n" }, player.minutes === null ? "-" : String(player.minutes)));
    return row;
  }

  function playersTable(caption, players, events) {
    const table = make("table", { class: "lineup" });
    table.appendChild(make("caption", {}, caption));
    const head = make("tr");
    for (const [text, n] of [["No", true], ["Player", false], ["Pos", false], ["Min", true]]) head.appendChild(make("th", { scope: "col", class: n ? "n" : "" }, text));
    table.appendChild(make("thead")).appendChild(head);
    const body = make("tbody");
    for (const player of players) body.appendChild(playerRow(player, events));
    table.appendChild(body);
    return table;
  }

  function substitutionText(sub) {
    if (!(sub.on && sub.on.inRoster && sub.off && sub.off.inRoster)) return sub.text;
    return nameOf(sub.on) + " for " + nameOf(sub.off);
  }

  function substitutionList(subs) {
    const box = make("div", { class: "subs" });
    box.appendChild(make("h3", {}, "Substitutions"));
    if (!subs.length) {
      box.appendChild(make("p", { class: "none" }, "None"));
      return box;
    }
    const list = make("ol", { class: "playlist" });
    for (const sub of subs) {
      const li = make("li", { class: sub.goalkeeper ? "goalkeeper" : "" });
      li.appendChild(make("span", { class: "clock" }, sub.minute));
      const text = (sub.goalkeeper ? "Goalkeeper change: " : "") + substitutionText(sub);
      li.appendChild(make("span", { class: "text" }, text));
      list.appendChild(li);
    }
    box.appendChild(list);
    return box;
  }

  function teamLineup(lineup, team, timeline) {
    const box = make("section", { class: "block lineupteam team-" + lineup.side });
    box.appendChild(make("h2", {}, team ? team.name : lineup.side));
    if (!lineup.given) {
      box.appendChild(make("p", { class: "none" }, "Line-ups not given"));
    } else {
      const events = eventsByUni(timeline, lineup.side);
      box.appendChild(playersTable("Starters", lineup.starters, events));
      if (lineup.bench.length) box.appendChild(playersTable("Bench", lineup.bench, events));
    }
    box.appendChild(substitutionList(lineup.substitutions));
    return box;
  }

  function lineupsBody(game) {
    const grid = make("div", { class: "grid lineups" });
    const teams = teamsOf(game);
    const lineups = (game.lineups && game.lineups.teams) || [];
    // Home first, as the band shows the teams.
    for (const side of ["H", "V"]) {
      const lineup = lineups.find((l) => l.side === side);
      if (lineup) grid.appendChild(teamLineup(lineup, teams[side], game.timeline || []));
    }
    return grid;
  }

  // ---- Timeline --------------------------------------------------------------------------------

  function withAssists(event) {
    const assists = (event.assists || []).map(nameOf).join(", ");
    return assists ? " (assist " + assists + ")" : "";
  }

  function eventText(event, teams) {
    switch (event.type) {
      case "periodStart":
        return "Start of " + event.periodName;
      case "periodEnd":
        return "End of " + event.periodName + ", " + scoreText(teams, event.score);
      case "final":
        return "Final, " + scoreText(teams, event.score);
      case "goal":
        return (event.penalty ? "Goal (penalty): " : "Goal: ") + (nameOf(event.player) || "scorer not given") + withAssists(event) + ", " + scoreText(teams, event.score);
      case "card":
        return (kCardNames[event.card] || "Card") + (event.player ? ": " + nameOf(event.player) : "");
      case "substitution":
        return (event.goalkeeper ? "Goalkeeper change: " : "Substitution: ") + substitutionText({ on: event.player, off: event.off, text: event.text });
      default:
        return event.text;
    }
  }

  function eventItem(event, teams) {
    const side = event.team || "game";
    const li = make("li", { class: "event side-" + side + " kind-" + event.type + (event.team ? " team-" + event.team : "") });
    li.appendChild(make("span", { class: "clock" }, event.minute));
    if (event.team && teams[event.team]) li.appendChild(make("span", { class: "who" }, teams[event.team].id));
    li.appendChild(make("span", { class: "text" }, eventText(event, teams)));
    return li;
  }

  // The events in runs of one period each, in the timeline's order.
  function periodRuns(timeline) {
    const runs = [];
    for (const event of timeline) {
      const last = runs[runs.length - 1];
      if (last && last.name === event.periodName) last.events.push(event);
      else runs.push({ name: event.periodName, events: [event] });
    }
    return runs;
  }

  function timelineBody(game) {
    const box = make("div", { class: "timeline" });
    const timeline = game.timeline || [];
    if (!timeline.length) {
      box.appendChild(make("p", { class: "none" }, "No events yet"));
      return box;
    }
    const teams = teamsOf(game);
    for (const run of periodRuns(timeline)) {
      const section = make("section", { class: "block period" });
      section.appendChild(make("h2", {}, run.name));
      const list = make("ol", { class: "events" });
      for (const event of run.events) list.appendChild(eventItem(event, teams));
      section.appendChild(list);
      box.appendChild(section);
    }
    return box;
  }

  // ---- What live.js asks for -------------------------------------------------------------------

  // The server's pages with these two after kAfter (or at the end).
  function withPages(pages) {
    const at = pages.findIndex((p) => p.id === kAfter);
    const list = pages.slice();
    list.splice(at < 0 ? list.length : at + 1, 0, ...kPages);
    return list;
  }

  return {
    ids: kPages.map((p) => p.id),
    has: (id) => kPages.some((p) => p.id === id),
    withPages,
    body: (id, game) => (id === "lineups" ? lineupsBody(game) : timelineBody(game)),
  };
})();
