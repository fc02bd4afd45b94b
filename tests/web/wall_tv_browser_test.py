#!/usr/bin/env python3
"""The wall on a television, and each game in its teams' colours, in headless Chromium.

wall_tv_browser_test.py SERVE_EXE SOURCE_DIR OUT_DIR: kelvo-serve --games on a folder that grows
from 6 to 24 to 100 games, with --team-colors naming each team's colour. In television mode
(/?tv=1) at 1920x1080 and 3840x2160 in both colour schemes: no scroll bars, every tile shown on the
screen, each score at least 8% of its tile's height and the team names big enough to read across a
room; with more games than a page holds the pages turn by themselves (a short turn=2 here) and say
which page is shown. axe-core finds nothing serious. The normal wall, a game's page and its overlay
draw each game in its own teams' colours with readable text; a game still to come shows its date and
start time; a game whose file is removed moves to "No longer updated", without its minute; a game's
page leads back to the wall. Screenshots are left in OUT_DIR. Exits 77 when Chromium, its driver or
Selenium is missing.
"""
import os

from browser_rig import (By, axe_engine, axe_violations, check, console_errors, scratch,
                         screenshot, set_scheme, set_viewport, start_browser, wait_drawn, wait_for)
from publish_rig import Serve, replace_file, run

SIZES = ((1920, 1080), (3840, 2160))
COUNTS = (6, 24, 100)
TURN = 2  # seconds a page stays, for the test
SCORE_SHARE = 0.08  # the least share of its tile's height a score takes
NAME_SHARE = 0.022  # the least height of a team name's letters, as a share of the screen's
PLACES = ("Ashby", "Brook", "Calder", "Dunmore", "Easton", "Fenwick", "Garth", "Hale", "Ilford",
          "Jarrow", "Kenton", "Linden", "Marsh", "Norton", "Oakley", "Penrith", "Quarry", "Ripley",
          "Selby", "Thorne")
# A light colour takes black text, a dark one white.
PALETTE = ("#f2c500", "#1e7a3c", "#7a1f2b", "#9fd3ff", "#2b2d8c", "#ff8c1a", "#ffffff", "#000000")
NOT_STARTED = """<?xml version="1.0"?>
<sogame>
<venue gameid="LAT-ERY-1" visid="LAT" visname="Latecomers" homeid="ERY" homename="Early Birds"
 date="09/27/2025" start="7:00 pm" location="Marsh Field">
<rules prds="2" minutes="45"/>
</venue>
<status period="1" clock="00:00"/>
<team vh="V" id="LAT" name="Latecomers"><linescore score="0"/>
<player uni="4" name="Jane Doe"></player></team>
<team vh="H" id="ERY" name="Early Birds"><linescore score="0"/>
<player uni="9" name="Ann Lee"></player></team>
<scores></scores><penalties></penalties><plays></plays>
</sogame>
"""


def codes(i):
    return f"H{i:02d}", f"V{i:02d}"


def colour(i, side):
    return PALETTE[(2 * i + side) % len(PALETTE)]


def hex_to_rgb(text):
    return "rgb(%d, %d, %d)" % tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def readable(text):
    """Black or white on the colour, as the pages choose."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(int(text[i:i + 2], 16)) for i in (1, 3, 5))
    lum = 0.2126 * r + 0.7152 * g + 0.0722 * b
    return "rgb(0, 0, 0)" if (lum + 0.05) / 0.05 >= 1.05 / (lum + 0.05) else "rgb(255, 255, 255)"


def write_colours(path, count):
    lines = ["# Each team's colour, by its code", ""]
    for i in range(count):
        home, visitor = codes(i)
        lines += [f"{home} {colour(i, 0)}", f"{visitor.lower()}\t{colour(i, 1)}  # any case"]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def write_games(sample, folder, first, last):
    """Games first to last - 1: copies of the sample with their own teams, every third running."""
    for i in range(first, last):
        home, visitor = codes(i)
        data = (sample.replace(b"HOL", home.encode()).replace(b"RVB", visitor.encode())
                .replace(b"Hollin Larks", f"{PLACES[i % 20]} Larks {i}".encode())
                .replace(b"Riverbend Otters", f"{PLACES[(i + 7) % 20]} Otters {i}".encode()))
        if i % 3 == 0:
            data = data.replace(b'complete="Y"', b'complete="N"')
        replace_file(os.path.join(folder, f"game-{i:03d}.xml"), data)


def tiles_ready(browser, count, tv=False):
    """count games drawn, and on the television placed on its pages."""
    return browser.execute_script(
        "const t = document.querySelectorAll('#board .tile');"
        "return t.length === arguments[0] && Array.from(t).every(x => x.dataset.state !== 'waiting')"
        " && (!arguments[1] || document.body.dataset.placed === String(arguments[0]));",
        count, tv)


# What the television shows: the page's scroll sizes and each shown tile's box, score and name.
TV_LOOK = """
const root = document.documentElement;
const tiles = Array.from(document.querySelectorAll('#board .tile')).filter(t => t.offsetParent);
return {
  scroll: [root.scrollWidth, root.scrollHeight, root.clientWidth, root.clientHeight],
  page: document.body.dataset.page, pageOf: document.getElementById('pageOf').textContent,
  pager: !document.getElementById('pager').hidden,
  tiles: tiles.map(t => {
    const box = t.getBoundingClientRect();
    const score = t.querySelector('.home .score').getBoundingClientRect();
    const name = t.querySelector('.names .home');
    return {id: t.dataset.id, left: box.left, top: box.top, right: box.right,
            bottom: box.bottom, height: box.height, score: score.height,
            scoreBottom: score.bottom, name: parseFloat(getComputedStyle(name).fontSize)};
  }),
};"""


def check_tv(browser, base, width, height, count, out):
    """The television at one size for count games: one page, or pages that turn."""
    set_viewport(browser, width, height)
    browser.get(f"{base}?tv=1&turn={TURN}")
    wait_for(lambda: tiles_ready(browser, count, True), 30, f"{count} games on the television")
    look = browser.execute_script(TV_LOOK)
    where = f"{count} games at {width}x{height}"
    sw, sh, cw, ch = look["scroll"]
    check(sw <= cw and sh <= ch, f"scroll bars with {where}: {look['scroll']}")
    shown = look["tiles"]
    check(shown, f"no tile shown with {where}")
    for tile in shown:
        check(tile["left"] >= 0 and tile["top"] >= 0 and tile["right"] <= width + 0.5
              and tile["bottom"] <= height + 0.5, f"a tile off the screen with {where}: {tile}")
        check(tile["score"] >= SCORE_SHARE * tile["height"], f"a small score with {where}: {tile}")
        check(tile["scoreBottom"] <= tile["bottom"] + 0.5, f"a score cut with {where}: {tile}")
        check(tile["name"] >= NAME_SHARE * height, f"a small name with {where}: {tile}")
    pages = -(-count // len(shown))
    print(f"{where}: {len(shown)} tiles a page, {pages} pages, tile {shown[0]['height']:.0f} px "
          f"high, score {shown[0]['score']:.0f} px, name {shown[0]['name']:.0f} px")
    if pages == 1:
        check(not look["pager"] and len(shown) == count, f"one page with {where}: {look}")
    else:
        page = int(look["page"])
        check(look["pager"] and look["pageOf"] == f"Page {page} of {pages}",
              f"the page indicator with {where}: {look['pageOf']}")
        first = {t["id"] for t in shown}
        wait_for(lambda: browser.execute_script("return document.body.dataset.page;")
                 == str(page % pages + 1), TURN + 10, f"the next page with {where}")
        later = {t["id"] for t in browser.execute_script(TV_LOOK)["tiles"]}
        check(later and not later & first, f"the next page shows other games with {where}")
    screenshot(browser, out, f"wall-tv-{count}-{width}x{height}.png")
    return look


def check_axe(browser, base, scheme):
    engine = axe_engine(browser)
    if engine is None:
        return
    browser.execute_script(engine)
    found = [f"{rule} {impact}: {nodes}" for rule, impact, nodes in axe_violations(browser)
             if impact in ("serious", "critical")]
    check(not found, f"axe on the television ({scheme}): {found}")


def colours_of(browser, element):
    return browser.execute_script(
        "const s = getComputedStyle(arguments[0]); return [s.backgroundColor, s.color];", element)


def check_game_colours(browser, base, out):
    """The normal wall, a game's page and its overlay in the game's own colours; the page leads
    back to the wall."""
    set_viewport(browser, 1920, 1080)
    browser.get(base)
    wait_for(lambda: tiles_ready(browser, 6), 15, "the six games on the wall")
    for tile in browser.find_elements(By.CSS_SELECTOR, "#tiles .tile"):
        code = tile.find_element(By.CSS_SELECTOR, ".home .id").text
        if not code.startswith("H"):
            continue
        i = int(code[1:])
        for side, part in ((0, ".home .id"), (1, ".visitor .id")):
            expected = [hex_to_rgb(colour(i, side)), readable(colour(i, side))]
            found = colours_of(browser, tile.find_element(By.CSS_SELECTOR, part))
            check(found == expected, f"{code}'s {part} {found}, not {expected}")
    screenshot(browser, out, "wall-colours-1920x1080.png")
    browser.get(base + "g/game-001/")
    wait_drawn(browser, "a game's page")
    found = colours_of(browser, browser.find_element(By.ID, "home"))
    check(found == [hex_to_rgb(colour(1, 0)), readable(colour(1, 0))], f"the page's home {found}")
    back = browser.find_element(By.CSS_SELECTOR, "#wallNav a")
    check(back.is_displayed() and back.get_attribute("href") == base, "the way back to the wall")
    screenshot(browser, out, "game-colours-1920x1080.png")
    back.click()
    wait_for(lambda: browser.current_url == base, 10, "the wall again")
    browser.get(base + "g/game-002/overlay")
    wait_drawn(browser, "a game's overlay")
    found = colours_of(browser, browser.find_element(By.CSS_SELECTOR, ".visitor .id"))
    check(found == [hex_to_rgb(colour(2, 1)), readable(colour(2, 1))], f"the overlay's {found}")


def tile_of(browser, game_id):
    return browser.find_element(By.CSS_SELECTOR, f".tile[data-id='{game_id}']")


def check_start_and_gone(browser, base, folder, out):
    """A game still to come says when it starts; a removed game's tile moves to its own group at
    the end, without a minute."""
    set_viewport(browser, 1920, 1080)
    browser.get(base)
    wait_for(lambda: tiles_ready(browser, 7), 15, "the games and the one to come")
    later = tile_of(browser, "later")
    note = later.find_element(By.CSS_SELECTOR, ".note").text
    check(note == "Starts 7:00 pm, 09/27/2025", f"the game to come says {note!r}")
    running = tile_of(browser, "game-000")
    check(running.find_element(By.CSS_SELECTOR, ".minute").text != "", "a running game's minute")
    os.remove(os.path.join(folder, "game-000.xml"))
    wait_for(lambda: browser.execute_script(
        "return document.querySelector('#goneTiles .tile[data-id=\"game-000\"]') !== null;"),
        10, "the removed game among the gone")
    gone = tile_of(browser, "game-000")
    check(gone.find_element(By.CSS_SELECTOR, ".minute").text == "", "the gone game's minute")
    heading = browser.find_element(By.ID, "goneHead")
    check(heading.is_displayed() and heading.text == "No longer updated", "the gone heading")
    last = browser.execute_script(
        "const t = document.querySelectorAll('#board .tile'); return t[t.length - 1].dataset.id;")
    check(last == "game-000", f"the gone game last: {last}")
    screenshot(browser, out, "wall-gone-1920x1080.png")
    # The television shows it last too.
    browser.get(f"{base}?tv=1")
    wait_for(lambda: tiles_ready(browser, 7, True), 15, "the television with the gone game")
    check(tile_of(browser, "game-000").is_displayed(), "the gone game on the television")


def main(serve_exe, source_dir, out_dir, cleanup):
    work = scratch(cleanup, "wall-tv")
    with open(os.path.join(source_dir, "samples", "sogame.xml"), "rb") as f:
        sample = f.read()
    colours = os.path.join(work, "teams.txt")
    write_colours(colours, max(COUNTS))
    folder = os.path.join(work, "games")
    os.makedirs(folder)
    write_games(sample, folder, 0, COUNTS[0])
    serve = Serve(serve_exe, ["--games", folder, "--team-colors", colours], cleanup)
    base = f"http://127.0.0.1:{serve.port}/"
    browser = start_browser(os.path.join(work, "profile"), cleanup)
    check_game_colours(browser, base, out_dir)
    os.makedirs(os.path.join(out_dir, "dark"), exist_ok=True)
    written = COUNTS[0]
    for count in COUNTS:
        browser.get("about:blank")  # no open wall to redraw as the games come
        write_games(sample, folder, written, count)
        written = count
        for scheme in ("light", "dark"):
            set_scheme(browser, scheme)
            for width, height in SIZES:
                shots = out_dir if scheme == "light" else os.path.join(out_dir, "dark")
                check_tv(browser, base, width, height, count, shots)
                if width == 1920:
                    check_axe(browser, base, scheme)
    set_scheme(browser, "light")
    browser.get("about:blank")  # no wall open while its server stops
    errors = console_errors(browser)
    check(not errors, f"browser console errors: {errors}")
    serve.stop()
    # A small wall of its own, where a game is to come and one goes.
    small = os.path.join(work, "small")
    os.makedirs(small)
    write_games(sample, small, 0, COUNTS[0])
    replace_file(os.path.join(small, "later.xml"), NOT_STARTED.encode())
    serve = Serve(serve_exe, ["--games", small, "--team-colors", colours], cleanup)
    check_start_and_gone(browser, f"http://127.0.0.1:{serve.port}/", small, out_dir)
    errors = console_errors(browser)
    check(not errors, f"browser console errors: {errors}")


if __name__ == "__main__":
    run(main)
