"use strict";
// The pages' follower (follow.js) under Node, with the browser's fetch and EventSource stood in
// for: which snapshots reach the page, in which order, from the poll and from the stream.
//   node tests/web/follow_test.js SOURCE_DIR
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");
const vm = require("node:vm");

// The team colours' script beside it, as every page loads both.
const script = ["follow.js", "colors.js"]
  .map((name) => fs.readFileSync(path.join(process.argv[2], "src/web/assets", name), "utf8"))
  .join("\n");

// One page: a fetch whose answers the test gives, one at a time, and a stream the test drives.
function loadPage({ published }) {
  const page = { fetches: [], streams: [] };
  class FakeEventSource {
    constructor(url) {
      this.url = url;
      this.listeners = {};
      page.streams.push(this);
    }
    addEventListener(type, listener) {
      (this.listeners[type] = this.listeners[type] || []).push(listener);
    }
    fire(type, data) {
      for (const listener of this.listeners[type] || []) {
        listener({ data: data === undefined ? undefined : JSON.stringify(data) });
      }
    }
  }
  const timers = [];
  const context = {
    document: { documentElement: { dataset: published ? { follow: "files" } : {} } },
    location: { search: "" },
    URLSearchParams,
    EventSource: FakeEventSource,
    setInterval: (f) => timers.push(f) - 1,
    clearInterval: (id) => (timers[id] = null),
    fetch: (url, init) =>
      new Promise((resolve) => {
        page.fetches.push({ url, init, answer: resolve });
      }),
  };
  context.window = context;
  vm.runInNewContext(script, context);
  page.window = context;
  // Answers the oldest open request with a snapshot.
  page.answerPoll = async (body) => {
    const request = page.fetches.shift();
    request.answer({
      status: 200,
      headers: { get: () => `"${body.seq}"` },
      json: async () => body,
    });
    await new Promise((resolve) => setImmediate(resolve));
  };
  return page;
}

function follow(page, options) {
  const drawn = [];
  page.window.kelvoFollow((view) => drawn.push(view.seq), options);
  return drawn;
}

test("a poll answered after the stream's first snapshot is not drawn over it", async () => {
  const page = loadPage({ published: true });
  const drawn = follow(page, { view: true });
  assert.equal(page.fetches.length, 1);
  assert.equal(page.fetches[0].url, "view.json");
  const [stream] = page.streams;
  stream.fire("open");
  stream.fire("view", { seq: 5 });
  await page.answerPoll({ seq: 4 });
  assert.deepEqual(drawn, [5]);
});

test("a poll answered before the stream's first snapshot is drawn, then the stream", async () => {
  const page = loadPage({ published: true });
  const drawn = follow(page, { view: true });
  const [stream] = page.streams;
  await page.answerPoll({ seq: 4 });
  stream.fire("open");
  stream.fire("view", { seq: 5 });
  assert.deepEqual(drawn, [4, 5]);
});

test("while the stream is down the polls are drawn again", async () => {
  const page = loadPage({ published: false });
  const drawn = follow(page, { view: true });
  const [stream] = page.streams;
  assert.equal(page.fetches.length, 0, "the live page polls only while the stream is down");
  stream.fire("open");
  stream.fire("view", { seq: 5 });
  stream.fire("error");
  assert.equal(page.fetches[0].url, "api/view.json");
  await page.answerPoll({ seq: 6 });
  assert.deepEqual(drawn, [5, 6]);
});

test("a published page without the view stream only polls", async () => {
  const page = loadPage({ published: true });
  const drawn = follow(page, {});
  assert.equal(page.streams.length, 0);
  assert.equal(page.fetches[0].url, "pages.json");
  await page.answerPoll({ seq: 3 });
  assert.deepEqual(drawn, [3]);
});

// The WCAG contrast of two "#rrggbb" colours, worked out here apart from the page's own code.
function contrast(a, b) {
  const lum = (hex) => {
    const c = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255);
    const l = c.map((v) => (v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  };
  const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

test("a team's stripes stand out at 3:1 against both schemes' backgrounds", () => {
  const { window } = loadPage({ published: false });
  const backs = { accentLight: ["#ffffff", "#f3f5f8"], accentDark: ["#121417", "#1b1f24"] };
  for (const color of ["#000080", "#800000", "#ffd400", "#ffffff", "#000000", "#1e7a3c", "#777777"]) {
    const team = window.kelvoTeamColors(color, "#800000");
    assert.equal(team.color, color);
    for (const [scheme, colours] of Object.entries(backs)) {
      for (const back of colours) {
        assert.ok(contrast(team[scheme], back) >= 3, `${color} ${scheme} ${team[scheme]} on ${back}`);
      }
    }
    // Black or white, whichever reads better on the colour.
    const other = team.text === "#000000" ? "#ffffff" : "#000000";
    assert.ok(contrast(team.text, color) >= contrast(other, color), `${color}: text ${team.text}`);
  }
  // A colour already standing out keeps its own.
  assert.equal(window.kelvoTeamColors("#800000", "#000080").accentLight, "#800000");
  // No colour: the fallback.
  assert.equal(window.kelvoTeamColors("navy", "#000080").color, "#000080");
});
