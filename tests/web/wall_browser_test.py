#!/usr/bin/env python3
"""The wall of games in headless Chromium, served by kelvo-serve following a folder.

wall_browser_test.py SERVE_EXE SOURCE_DIR OUT_DIR: kelvo-serve --games on a folder of three games
(a live soccer game, a final one, a field-hockey game); the wall at 360x740 and 1920x1080 shows
every game without sideways scrolling, one column on a phone and a grid on a wide screen; a goal
written into one file flashes only its tile within a second and is announced, and the game's end
moves its tile among the finals and is announced too; the filters choose by state and by sport, by
mouse and keyboard, and the choice stays in the address; a tile opens its game's page; axe-core
finds nothing in either colour scheme (when tools/install-deps.sh installed it); the published
wall, served as files, follows a goal too; the tiles, a game's overlay and its vMix feed carry the
teams' colours of --colors; with the page's clock past the stale time, the final games' tiles,
pages and overlay look as before; screenshots in both schemes at both sizes are left in
OUT_DIR. Exits 77 when Chromium, its driver or Selenium is missing.
"""
import json
import os
import shutil
import subprocess
import sys
import time
import urllib.request

from browser_rig import (By, ClockAhead, Keys, axe_engine, axe_violations, check, console_errors,
                         replace_file, scratch, screenshot, set_scheme, set_viewport, start_browser,
                         wait_drawn, wait_for)
from publish_rig import SAMPLE_HOME_SCORE, GameFile, Serve, end_process, run

FLASH_WITHIN = 1.0  # seconds from the rename to the flashing tile
SIZES = ((360, 740), (1920, 1080))

# The sample with other teams and still running (not marked complete): the live game.
LIVE_TEAMS = ((b"HOL", b"ASH"), (b"Hollin Larks", b"Ashby Wrens"), (b"RVB", b"DUN"),
              (b"Riverbend Otters", b"Dunmore Foxes"), (b'complete="Y"', b'complete="N"'))
# Home code of each game: live soccer, final soccer, final field hockey.
LIVE, FINAL, HOCKEY = "ASH", "HOL", "EAS"
# The live game's goals after its seventh, in its list of goals as a scoring program writes them,
# so that the figures agree and the game is shown at once.
LATER_GOAL = b'<score vh="H" prd="2" time="92:30" name="Ann Lee" number="%d" id="G%d">\n  </score>\n'
# Each later goal's play too: a version whose goal list and GOAL plays disagree is held back.
LATER_GOAL_PLAY = (b'<play vh="H" number="%d" team="HOL" clock="92:30" action="GOAL" '
                   b'text="GOAL by HOL Ann Lee.">\n   </play>\n   ')
LAST_SAMPLE_PLAY = b'<currentscore vscore="0" hscore="7">'
PUBLISHED_WITHIN = 4.0  # seconds: the published wall polls games.json every 2 s
# The teams' colours of --colors: a light home colour, which takes black text.
COLORS = "V=#1e7a3c,H=#f2c500"
HOME_COLOUR, VISITOR_COLOUR = "rgb(242, 197, 0)", "rgb(30, 122, 60)"
STALE_AFTER = 120  # seconds without a change before a running game's page greys


def write_games(source_dir, folder):
    """The three game files; the live one as a GameFile, to score in."""
    sample = os.path.join(source_dir, "samples", "sogame.xml")
    with open(sample, "rb") as f:
        live = f.read()
    for ours, theirs in LIVE_TEAMS:
        live = live.replace(ours, theirs)
    template = os.path.join(os.path.dirname(folder), "live-template.xml")
    with open(template, "wb") as f:
        f.write(live)
    shutil.copyfile(sample, os.path.join(folder, "cup-final.xml"))
    shutil.copyfile(os.path.join(source_dir, "tests", "data", "four_quarters.xml"),
                    os.path.join(folder, "field-hockey.xml"))
    game = GameFile(template, os.path.join(folder, "evening-live.xml"))
    game.write()
    return game


def tiles(browser):
    """{home code: tile} of the tiles shown."""
    return {t.find_element(By.CSS_SELECTOR, ".home .id").text: t
            for t in browser.find_elements(By.CSS_SELECTOR, "#tiles .tile") if t.is_displayed()}


def open_wall(browser, base, query=""):
    browser.get(base + query)
    wait_for(lambda: len(browser.find_elements(By.CSS_SELECTOR, "#tiles .tile")) == 3
             and all(t.get_attribute("data-state") != "waiting"
                     for t in browser.find_elements(By.CSS_SELECTOR, "#tiles .tile")),
             10, "the three games on the wall")


def sideways(browser):
    """What sticks out to the right of the viewport."""
    return browser.execute_script("""
        const width = document.documentElement.clientWidth;
        const out = [];
        if (document.documentElement.scrollWidth > width) out.push('the page');
        for (const e of document.querySelectorAll('body *')) {
          const r = e.getBoundingClientRect();
          if (r.width && r.right > width + 0.5 && !e.closest('.sr-only, [hidden]'))
            out.push(e.tagName + ' ' + e.className + ' ' + r.right);
        }
        return out.slice(0, 5);""")


def check_layout(browser, base, out):
    """Every game at both sizes in both schemes; one column on a phone, a row on a wide screen."""
    for scheme in ("light", "dark"):
        set_scheme(browser, scheme)
        for width, height in SIZES:
            set_viewport(browser, width, height)
            open_wall(browser, base)
            shown = tiles(browser)
            check(sorted(shown) == sorted([LIVE, FINAL, HOCKEY]), f"tiles at {width}: {list(shown)}")
            stuck = sideways(browser)
            check(not stuck, f"sideways at {width} ({scheme}): {stuck}")
            lefts = {t.location["x"] for t in shown.values()}
            check(len(lefts) == (1 if width == 360 else 3), f"columns at {width}: {lefts}")
            home = shown[LIVE].find_element(By.CSS_SELECTOR, ".home .id").location["x"]
            visitor = shown[LIVE].find_element(By.CSS_SELECTOR, ".visitor .id").location["x"]
            check(home < visitor, "home on the left, as the game page's band")
            screenshot(browser, out, f"wall-{width}x{height}-{scheme}.png")
    set_scheme(browser, "light")


def check_tiles(browser, base):
    """Live first, the finals after it; each tile says where its game stands."""
    set_viewport(browser, 1920, 1080)
    open_wall(browser, base)
    order = [t.find_element(By.CSS_SELECTOR, ".home .id").text
             for t in browser.find_elements(By.CSS_SELECTOR, "#tiles .tile")]
    # The finals in the server's order: a folder's games by id.
    check(order == [LIVE, FINAL, HOCKEY], f"tile order {order}")
    shown = tiles(browser)
    live = shown[LIVE]
    check(live.find_element(By.CSS_SELECTOR, ".home .score").text == "7", "the live home score")
    check(live.find_element(By.CSS_SELECTOR, ".minute").text == "90+2'", "the live minute")
    check(live.find_element(By.CSS_SELECTOR, ".note").text == "Last goal: Amsel 90+2'",
          f"the last goal: {live.find_element(By.CSS_SELECTOR, '.note').text!r}")
    sports = {code: tile.find_element(By.CSS_SELECTOR, ".sport").text for code, tile in shown.items()}
    check(sports == {LIVE: "Soccer", FINAL: "Soccer", HOCKEY: "Field hockey"}, f"sports {sports}")
    for code in (FINAL, HOCKEY):
        check(shown[code].find_element(By.CSS_SELECTOR, ".period").text == "Final", f"{code} final")
        check(shown[code].find_element(By.CSS_SELECTOR, ".minute").text == "", f"{code} minute")


def score_goals(game, score, final=False):
    """Writes the live game with the home team's goals up to score, and over when final: a new
    file renamed over the old one."""
    data = game.bytes_with(score)
    if final:
        data = data.replace(b'complete="N"', b'complete="Y"')
    check(data.count(b" </scores>") == 1, "the sample's list of goals changed")
    later = range(SAMPLE_HOME_SCORE + 1, score + 1)
    data = data.replace(b" </scores>", b"".join(b"  " + LATER_GOAL % (n, n) for n in later)
                        + b" </scores>")
    check(data.count(LAST_SAMPLE_PLAY) == 1, "the sample's last GOAL play changed")
    plays = b"".join(LATER_GOAL_PLAY % (200 + n) for n in later)
    data = data.replace(LAST_SAMPLE_PLAY, plays + LAST_SAMPLE_PLAY)
    replace_file(game.path, data)


def flashing(browser):
    return browser.execute_script(
        "return Array.from(document.querySelectorAll('#tiles .tile'))"
        ".filter((t) => /\\bgoal-[HV]\\b/.test(t.className))"
        ".map((t) => t.querySelector('.home .id').textContent + ' ' + t.className);")


def goal_flashes(browser, game, score, timeout, where=""):
    """Scores the live game's goals up to score and waits for a tile to flash: (the flashing
    tiles, the seconds it took)."""
    started = time.monotonic()
    score_goals(game, score)
    lit = wait_for(lambda: flashing(browser), timeout, f"a flashing tile{where}")
    took = time.monotonic() - started
    print(f"rename to flashing tile{where}: {took * 1000:.0f} ms")
    return lit, took


def check_goal(browser, base, game, out):
    """A goal in one file flashes that tile alone, in the scoring team's colour, within a second."""
    set_viewport(browser, 360, 740)
    open_wall(browser, base)
    check(not flashing(browser), f"no tile flashes at first: {flashing(browser)}")
    browser.execute_script("window.kelvoNotReloaded = true;")
    lit, took = goal_flashes(browser, game, 8, 5)
    check(took < FLASH_WITHIN, f"the tile flashed after {took:.2f} s")
    check(len(lit) == 1 and lit[0].startswith(LIVE + " ") and "goal-H" in lit[0],
          f"only the live game's tile flashes, for the home team: {lit}")
    tile = tiles(browser)[LIVE]
    check(tile.find_element(By.CSS_SELECTOR, ".home .score").text == "8", "the new score")
    check(tile.find_element(By.CSS_SELECTOR, ".note").text == "Last goal: Lee 90+3'",
          f"the new last goal: {tile.find_element(By.CSS_SELECTOR, '.note').text!r}")
    home = hex_to_rgb(browser.execute_script(
        "return getComputedStyle(arguments[0]).getPropertyValue('--home').trim();", tile))
    foot = tile.find_element(By.CSS_SELECTOR, ".foot")
    # Once its short fade is over.
    wait_for(lambda: foot.value_of_css_property("background-color") in (home, home_rgba(home)),
             2, f"the flash in the home colour {home}")
    screenshot(browser, out, "wall-goal-360x740-light.png")
    said = browser.find_element(By.ID, "announce").get_attribute("textContent")
    check(said == "Goal ASH Lee 90+3'. ASH 8, DUN 0", f"announced: {said!r}")
    check(browser.execute_script("return window.kelvoNotReloaded === true;"), "the wall reloaded")
    wait_for(lambda: not flashing(browser), 6, "the flash to end")


def hex_to_rgb(text):
    return "rgb(%d, %d, %d)" % tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def home_rgba(rgb):
    return rgb.replace("rgb(", "rgba(").replace(")", ", 1)")


def shown_codes(browser):
    return sorted(tiles(browser))


def check_filters(browser, base):
    """By state and by sport; the keyboard moves the choice; the address keeps it."""
    set_viewport(browser, 360, 740)
    open_wall(browser, base)
    for group, value, expected in (("show", "live", [LIVE]), ("show", "final", [HOCKEY, FINAL]),
                                   ("show", "all", [LIVE, HOCKEY, FINAL]),
                                   ("sport", "fieldHockey", [HOCKEY]),
                                   ("sport", "soccer", [LIVE, FINAL]), ("sport", "all", None)):
        label = browser.find_element(By.XPATH, f"//input[@name='{group}'][@value='{value}']/..")
        label.click()
        if expected:
            wait_for(lambda: shown_codes(browser) == sorted(expected), 5, f"{group}={value}")
    # Keyboard: arrows move within a group of radio buttons, as everywhere.
    radio = browser.find_element(By.CSS_SELECTOR, "input[name=show][value=all]")
    browser.execute_script("arguments[0].focus();", radio)
    radio.send_keys(Keys.ARROW_LEFT)
    wait_for(lambda: shown_codes(browser) == sorted([HOCKEY, FINAL]), 5, "final by keyboard")
    check(browser.switch_to.active_element.get_attribute("value") == "final", "the focus moved")
    check("show=final" in browser.current_url, f"the address: {browser.current_url}")
    check(browser.find_element(By.ID, "count").text == "Games: 2 of 3 shown", "the count")
    # Opened again from the address, the wall makes the same choice.
    browser.get(browser.current_url)
    wait_for(lambda: shown_codes(browser) == sorted([HOCKEY, FINAL]), 10, "the kept choice")
    check(browser.find_element(By.CSS_SELECTOR, "input[name=show][value=final]").is_selected(),
          "the kept choice checked")


def check_link(browser, base):
    """A tile opens its game's page, which shows the game."""
    set_viewport(browser, 360, 740)
    open_wall(browser, base)
    link = tiles(browser)[LIVE].find_element(By.CSS_SELECTOR, "a")
    href = link.get_attribute("href")
    check(href.startswith(base + "g/") and href.endswith("/"), f"the tile's link {href}")
    link.click()
    wait_for(lambda: browser.current_url == href, 10, "the game's page")
    wait_drawn(browser, "the game's page drawn")
    check(browser.find_element(By.ID, "home").text == LIVE, "the game page's home team")
    check(browser.find_element(By.ID, "homeScore").text == "8", "the game page's score")


def static_server(folder, cleanup):
    """Python's file server on a loopback port the system chooses, serving folder: its address."""
    process = subprocess.Popen([sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1",
                                "--directory", folder, "0"], stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    cleanup.callback(end_process, process)
    # "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
    words = process.stdout.readline().split()
    check("port" in words, f"the file server said {' '.join(words)!r}")
    return f"http://127.0.0.1:{words[words.index('port') + 1]}/"


def check_published(browser, publish_dir, game, cleanup):
    """The published wall, as files on a web server: every game, and a goal flashed from the
    games.json it polls."""
    wait_for(lambda: os.path.exists(os.path.join(publish_dir, "index.html")), 10, "the published wall")
    base = static_server(publish_dir, cleanup)
    set_viewport(browser, 360, 740)
    open_wall(browser, base)
    check(browser.execute_script("return document.documentElement.dataset.follow;") == "files",
          "the published wall follows files")
    lit, took = goal_flashes(browser, game, 9, 10, " on the published wall")
    check(took < PUBLISHED_WITHIN, f"the published tile flashed after {took:.2f} s")
    check(len(lit) == 1 and lit[0].startswith(LIVE + " "), f"the published wall's flash: {lit}")
    link = tiles(browser)[LIVE].find_element(By.CSS_SELECTOR, "a")
    link.click()
    wait_drawn(browser, "the published game's page")
    # Its first draw may come from the browser's copy of the files it saw; then the new one.
    wait_for(lambda: browser.find_element(By.ID, "homeScore").text == "9", 10,
             "the published game's score")


def check_axe(browser, base):
    """Nothing axe-core finds, in either scheme, also with a filter chosen."""
    engine = axe_engine(browser)
    if engine is None:
        return
    for scheme in ("light", "dark"):
        set_scheme(browser, scheme)
        for query in ("", "?show=live"):
            set_viewport(browser, 360, 740)
            open_wall(browser, base, query)
            browser.execute_script(engine)
            found = [f"{rule} {impact}: {nodes}" for rule, impact, nodes in axe_violations(browser)]
            check(not found, f"axe on the wall{query} ({scheme}): {found}")
    set_scheme(browser, "light")


def main(serve_exe, source_dir, out_dir, cleanup):
    work = scratch(cleanup, "wall")
    folder = os.path.join(work, "games")
    os.makedirs(folder)
    game = write_games(source_dir, folder)
    publish_dir = os.path.join(work, "publish")
    serve = Serve(serve_exe, ["--games", folder, "--publish", publish_dir, "--colors", COLORS],
                  cleanup)
    base = f"http://127.0.0.1:{serve.port}/"
    browser = start_browser(os.path.join(work, "profile"), cleanup)
    check_tiles(browser, base)
    check_layout(browser, base, out_dir)
    check_goal(browser, base, game, out_dir)
    check_filters(browser, base)
    check_link(browser, base)
    check_axe(browser, base)
    check_colours(browser, base, out_dir)
    check_finals_never_stale(browser, base)
    errors = console_errors(browser)
    check(not errors, f"browser console errors: {errors}")
    check_published(browser, publish_dir, game, cleanup)
    check_final(browser, base, game)
    check_renamed(browser, folder)
    # A published game's page looks for a stream beside its files, which a plain file server has
    # not.
    errors = [e for e in console_errors(browser) if "/api/events?view" not in e["message"]]
    check(not errors, f"browser console errors on the published wall: {errors}")


def cell_colours(browser, element):
    return browser.execute_script(
        "const s = getComputedStyle(arguments[0]); return [s.backgroundColor, s.color];", element)


def check_colours(browser, base, out):
    """The tiles, a game's overlay and its vMix feed in the teams' colours of --colors, each with
    the text readable on it."""
    set_viewport(browser, 1920, 1080)
    open_wall(browser, base)
    for code, tile in tiles(browser).items():
        home = cell_colours(browser, tile.find_element(By.CSS_SELECTOR, ".home .id"))
        visitor = cell_colours(browser, tile.find_element(By.CSS_SELECTOR, ".visitor .id"))
        check(home == [HOME_COLOUR, "rgb(0, 0, 0)"], f"{code}'s home code {home}")
        check(visitor == [VISITOR_COLOUR, "rgb(255, 255, 255)"], f"{code}'s visitor code {visitor}")
    browser.get(base + "g/cup-final/overlay")
    wait_drawn(browser, "the game's overlay")
    home = cell_colours(browser, browser.find_element(By.CSS_SELECTOR, ".home .id"))
    check(home == [HOME_COLOUR, "rgb(0, 0, 0)"], f"the overlay's home code {home}")
    browser.execute_script("document.body.style.background = '#2f7d3a';")
    screenshot(browser, out, "overlay-colors-1920x1080.png")
    vmix = json.loads(urllib.request.urlopen(base + "g/cup-final/api/vmix.json").read())[0]
    colours = [vmix.get(k) for k in ("HomeColor", "HomeTextColor", "AwayColor", "AwayTextColor")]
    check(colours == ["#f2c500", "#000000", "#1e7a3c", "#ffffff"], f"vmix colours {colours}")


def check_finals_never_stale(browser, base):
    """Past the stale time by the page's clock, the final games' tiles and a final game's page
    and overlay look as they did."""
    set_viewport(browser, 360, 740)
    open_wall(browser, base)
    looks = {code: cell_colours(browser, tile.find_element(By.CSS_SELECTOR, ".band"))
             for code, tile in tiles(browser).items()}
    with ClockAhead(browser, STALE_AFTER + 60):
        open_wall(browser, base)
        later = {code: cell_colours(browser, tile.find_element(By.CSS_SELECTOR, ".band"))
                 for code, tile in tiles(browser).items()}
        check(later == looks, f"the tiles past the stale time {later}, before {looks}")
        for page in ("g/cup-final/", "g/field-hockey/"):
            browser.get(base + page)
            wait_drawn(browser, f"the page {page}")
            body = browser.find_element(By.TAG_NAME, "body").get_attribute("class") or ""
            check("stale" not in body.split(), f"the final game's page {page} marked stale")
            check(not browser.find_element(By.ID, "staleNote").is_displayed(),
                  f"the Stale badge on {page}")
        browser.get(base + "g/cup-final/overlay")
        wait_drawn(browser, "the final game's overlay")
        check(browser.find_element(By.ID, "period").text == "FINAL", "the overlay's final")
        home = cell_colours(browser, browser.find_element(By.CSS_SELECTOR, ".home .id"))
        check(home == [HOME_COLOUR, "rgb(0, 0, 0)"], f"the final overlay's home code {home}")


def check_final(browser, base, game):
    """The live game ends: its tile goes among the finals, in the server's order, and the final
    is announced."""
    set_viewport(browser, 360, 740)
    open_wall(browser, base)
    score_goals(game, 9, final=True)
    wait_for(lambda: tiles(browser)[LIVE].get_attribute("data-state") == "final", 5,
             "the live game final")
    order = [t.find_element(By.CSS_SELECTOR, ".home .id").text
             for t in browser.find_elements(By.CSS_SELECTOR, "#tiles .tile")]
    check(order == [FINAL, LIVE, HOCKEY], f"the order with three finals: {order}")
    said = browser.find_element(By.ID, "announce").get_attribute("textContent")
    check(said == "Final: ASH 9, DUN 0", f"announced: {said!r}")
    check(not flashing(browser), "a final without a goal flashes no tile")


def check_renamed(browser, folder):
    """A game file renamed: on the open wall its tile goes at once (no gone tile stays) and the
    game comes back under the new name's id, without a reload."""
    def ids():
        # In one script: a tile may go between a look for the tiles and a look at one.
        return sorted(browser.execute_script(
            "return Array.from(document.querySelectorAll('#tiles .tile'), t => t.dataset.id)"))
    before = ids()
    check("field-hockey" in before, f"the tiles before: {before}")
    os.rename(os.path.join(folder, "field-hockey.xml"), os.path.join(folder, "hockey-evening.xml"))
    after = sorted(set(before) - {"field-hockey"} | {"hockey-evening"})
    wait_for(lambda: ids() == after, 5, f"the tiles {after} after a rename")
    print(f"renamed: the tiles {ids()}")


if __name__ == "__main__":
    run(main)
