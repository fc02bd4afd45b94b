#!/usr/bin/env python3
"""The live page and the overlay in headless Chromium.

browser_test.py SERVER GAME_FILE SCREENSHOT_DIR: serves a copy of the game with SERVER, checks that
the page shows the game's score and its seven pages as tables beside the line-ups and the timeline,
rewrites the game and checks that the page shows the new score within a second without reloading
and keeps its scroll position and focus, opens a player's figures from the player's line by
keyboard (tables that fit a phone), shows the running score in the Scores tab, lays every page out
at 360x740, 768x1024 and 1920x1080 in both colour schemes without sideways scrolling, runs axe-core
on every page (when tools/install-deps.sh installed it), checks the overlay's transparent
background and that nothing but its scorebug is drawn before a card, checks that a final game's
page and overlay never turn stale (the page's clock set ahead), and leaves screenshots in
SCREENSHOT_DIR. With --layout after the arguments, only the layout and axe-core checks run, for
another game, and the layout again with its players' names made long. Exits 77 when Chromium, its
driver or Selenium is missing.
"""
import os
import re
import shutil
import sys
import time
import urllib.request

from browser_rig import (By, ClockAhead, Keys, PageServer, axe_engine, axe_violations, check,
                         drawn, opaque_outside, outcome, replace_file, scratch, screenshot,
                         set_scheme, set_viewport, start_browser, text_of, wait_drawn, wait_for)

UPDATE_WITHIN = 1.0  # seconds from the rewrite to the new score on the page


def shown_tab(browser, page):
    """Shows a page by its tab and waits until its tables are drawn."""
    browser.find_element(By.CSS_SELECTOR, f"#tabs button[data-page={page}]").click()
    wait_for(lambda: browser.find_elements(By.CSS_SELECTOR, f"#page-{page} .block"), 5,
             f"the page {page}")


def check_page(browser, base):
    set_viewport(browser, 360, 740)
    browser.get(base)
    wait_drawn(browser, "the first snapshot")
    check(text_of(browser, "home") == "HOL", "home id")
    check(text_of(browser, "homeScore") == "7", "home score")
    check(text_of(browser, "visitorScore") == "0", "visitor score")
    check(text_of(browser, "updated").startswith("Updated "), "updated time")
    check(browser.title == "HOL 7\u20130 RVB \u00b7 Final", f"the tab's title {browser.title!r}")
    tabs = [t.get_attribute("textContent")
            for t in browser.find_elements(By.CSS_SELECTOR, "#tabs button .long")]
    check(tabs == ["General info", "Summary", "Line-ups", "Timeline", "Team stats", "Hollin Larks",
                   "Riverbend Otters", "Play-by-play", "Scores/Cautions"], f"tabs {tabs}")
    # The band's order is the viewer's: home on the left.
    check(browser.find_element(By.ID, "home").location["x"]
          < browser.find_element(By.ID, "visitor").location["x"], "home left of visitor")
    shown_tab(browser, "plays")
    goals = browser.find_elements(By.CSS_SELECTOR, "#page-plays .playlist .mark-goal")
    check(len(goals) >= 7, f"highlighted goal lines: {len(goals)}")
    periods = browser.find_elements(By.CSS_SELECTOR, "#page-plays .plays h2")
    check(sorted(p.text.strip() for p in periods) == ["1st Period", "2nd Period"],
          f"period headings {[p.text for p in periods]}")
    # A goal's wrapped lines stay together in one entry.
    goal = browser.find_element(By.XPATH, "//li[contains(., 'Lotte Amsel, Assist')]")
    check("GOAL" in goal.text and "mark-goal" in goal.get_attribute("class"),
          "a goal's lines in one entry")
    # On a phone the newest period and play come first.
    first = browser.find_element(By.XPATH, "//section[h2='1st Period']").location["y"]
    second = browser.find_element(By.XPATH, "//section[h2='2nd Period']").location["y"]
    check(second < first, "the 2nd period above the 1st on a phone")
    # The filter keeps the goals only.
    browser.find_element(By.CSS_SELECTOR, "#page-plays button[data-filter=goal]").click()
    rows = browser.find_elements(By.CSS_SELECTOR, "#page-plays .playlist li")
    check(rows and all("mark-goal" in r.get_attribute("class") for r in rows),
          "the goals filter")
    browser.find_element(By.CSS_SELECTOR, "#page-plays button[data-filter=all]").click()


def cells_of(row):
    return [c.text for c in row.find_elements(By.XPATH, "./th|./td")]


def check_structure(browser):
    """The Team stats page compares the teams in one table; General info has the game's facts."""
    set_viewport(browser, 1920, 1080)
    shown_tab(browser, "team")
    table = browser.find_element(By.XPATH, "//*[@id='page-team']//section[h2='Team stats']//table")
    heads = cells_of(table.find_element(By.CSS_SELECTOR, "thead tr"))
    check(heads == ["Category", "Riverbend Otters", "Hollin Larks"], f"team stats heads {heads}")
    rows = {cells_of(r)[0]: cells_of(r)[1:] for r in table.find_elements(By.CSS_SELECTOR, "tbody tr")}
    check(list(rows) == ["Shots", "Saves", "Fouls", "Corners", "Offsides"], f"categories {rows}")
    check(all(len(values) == 2 and all(v.isdigit() for v in values) for values in rows.values()),
          f"each category's two values in its row: {rows}")
    shown_tab(browser, "general")
    text = browser.find_element(By.ID, "page-general").text
    for expected in ("Site", "Officials", "Hollin Larks", "Riverbend Otters", "Ann Lee"):
        check(expected in text, f"the general page shows {expected!r}")
    check(len(browser.find_elements(By.CSS_SELECTOR, "#page-general table")) == 3,
          "teams and both rosters")


def check_player(browser, out):
    """Keyboard only: Tab reaches a player's line, Enter opens the player's figures with the
    focus inside, Escape closes them and the focus is back on the line."""
    set_viewport(browser, 1920, 1080)
    shown_tab(browser, "home")
    line = browser.find_element(By.XPATH, "//*[@id='page-home']//button[@class='playerline']"
                                          "[normalize-space(.)='Ann Lee']")
    browser.find_element(By.CSS_SELECTOR, "#tabs button[data-page=home]").send_keys(Keys.TAB)
    for _ in range(60):
        if browser.switch_to.active_element == line:
            break
        browser.switch_to.active_element.send_keys(Keys.TAB)
    check(browser.switch_to.active_element == line, "Tab reaches the player's line")
    line.send_keys(Keys.ENTER)
    wait_for(lambda: text_of(browser, "playerCaption") == "#9 - Ann Lee", 5, "the player's caption")
    check(browser.execute_script(
        "return document.getElementById('player').contains(document.activeElement);"),
        "the focus in the player panel")
    game = figures(browser, "Player", "Game")
    check([game.get(f) for f in ("Goals", "Assists", "Points")] == ["3", "1", "7"],
          f"the player's game figures: {game}")
    check("GOAL by HOL Ann Lee" in text_of(browser, "playerPlays"), "the player's plays")
    screenshot(browser, out, "player-1920x1080.png")
    browser.switch_to.active_element.send_keys(Keys.ESCAPE)
    wait_for(lambda: not browser.find_element(By.ID, "player").is_displayed(), 5,
             "the player closed")
    check(browser.switch_to.active_element == line, "the focus back on the player's line")


def figures(browser, heading, span):
    """{figure: value} of the span's column in the open player's table under heading."""
    table = browser.find_element(By.XPATH, f"//*[@id='playerStats']//section[h2='{heading}']//table")
    spans = cells_of(table.find_element(By.CSS_SELECTOR, "thead tr"))
    column = spans.index(span)
    rows = [cells_of(r) for r in table.find_elements(By.CSS_SELECTOR, "tbody tr")]
    return {row[0]: row[column] for row in rows}


def check_player_on_phone(browser, out):
    """At 360 px the player's figures are a table that fits and the plays wrap: nothing wider
    than the screen, nothing to scroll sideways."""
    set_viewport(browser, 360, 740)
    shown_tab(browser, "home")
    browser.find_element(By.XPATH, "//*[@id='page-home']//button[@class='playerline']"
                                   "[normalize-space(.)='Ann Lee']").click()
    wait_for(lambda: browser.find_elements(By.CSS_SELECTOR, "#playerStats table"), 5,
             "the player's table")
    stuck = browser.execute_script("""
        const width = document.documentElement.clientWidth;
        return Array.from(document.querySelectorAll('#player *'))
          .filter((e) => e.getBoundingClientRect().right > width + 0.5 ||
                         e.scrollWidth > e.clientWidth + 1)
          .map((e) => e.tagName + ' ' + e.className).slice(0, 5);""")
    check(not stuck, f"the player panel at 360 px: {stuck}")
    plays = browser.find_elements(By.CSS_SELECTOR, "#playerPlays li")
    check(len(plays) >= 8 and any(p.size["height"] > 30 for p in plays),
          "the player's plays listed, the long ones wrapped")
    screenshot(browser, out, "player-360x740.png")
    browser.switch_to.active_element.send_keys(Keys.ESCAPE)


def check_scores_tab(browser):
    """The goals with the score after each; no empty "Assists:" for an unassisted goal."""
    set_viewport(browser, 360, 740)
    shown_tab(browser, "scoring")
    rows = browser.find_elements(By.XPATH, "//*[@id='page-scoring']//section[h2='Scoring summary']"
                                           "//tbody/tr")
    scores = [r.find_element(By.CSS_SELECTOR, "td[data-label=Score]").text for r in rows]
    check(scores == [f"HOL {n}-0 RVB" for n in range(1, 8)], f"the running score {scores}")
    empty = [r.text for r in rows if "Assists:" in r.text and
             not r.find_element(By.CSS_SELECTOR, "td[data-label=Assists]").text]
    check(not empty, f"an empty Assists: shown {empty}")
    assisted = rows[0].find_element(By.CSS_SELECTOR, "td[data-label=Assists]")
    check(assisted.is_displayed(), "an assisted goal's assists shown")


STALE_AFTER = 120  # seconds without a change before a running game's page greys


def stale(browser):
    return "stale" in browser.find_element(By.TAG_NAME, "body").get_attribute("class").split()


def check_final_never_stale(browser, base, game):
    """With the page's clock past the stale time, a final game's page and overlay stay as they
    are, and a running game's page greys (so that the clock is seen to have moved)."""
    set_viewport(browser, 360, 740)
    with ClockAhead(browser, STALE_AFTER + 60):
        browser.get(base)
        wait_drawn(browser, "the final game")
        check(text_of(browser, "period") == "Final", "the game is final")
        check(not stale(browser), "a final game's page marked stale")
        band = browser.find_element(By.ID, "band").value_of_css_property("background-color")
        check(band == "rgba(23, 32, 44, 1)" or band == "rgb(23, 32, 44)", f"the band {band}")
        check(not browser.find_element(By.ID, "staleNote").is_displayed(), "the Stale badge")
        browser.get(base + "overlay")
        wait_drawn(browser, "the final game's overlay")
        check(text_of(browser, "period") == "FINAL", "the overlay's final")
        opacity = browser.execute_script(
            "return getComputedStyle(document.querySelector('.bug')).opacity;")
        check(opacity == "1", f"the overlay's scorebug faded: {opacity}")
        with open(game, "rb") as f:
            final = f.read()
        running = final.replace(b'complete="Y"', b'complete="N"')
        check(running != final, "the sample is marked complete")
        browser.get(base)
        wait_drawn(browser, "the final game")
        seen = drawn(browser)
        replace_file(game, running)
        wait_for(lambda: drawn(browser) != seen, 5, "the game running again")
        wait_for(lambda: stale(browser), 2, "a running game's page marked stale")
        replace_file(game, final)
        wait_for(lambda: not stale(browser), 5, "the final game's page no longer stale")


def rewrite_score(game, new_score):
    with open(game, "rb") as f:
        data = f.read()
    data = data.replace(b'line="2,5" score="7"', b'line="2,5" score="%d"' % new_score)
    data = data.replace(b'<lineprd prd="2" score="5"', b'<lineprd prd="2" score="%d"' % (new_score - 2))
    replace_file(game, data)


def check_live_update(browser, game):
    """The new score within a second without a reload; the shown page keeps its scroll position
    and the focused player line."""
    set_viewport(browser, 360, 740)
    shown_tab(browser, "summary")
    line = browser.find_elements(By.CSS_SELECTOR, "#page-summary button.playerline")[-1]
    browser.execute_script("arguments[0].focus(); arguments[0].scrollIntoView();", line)
    scrolled = browser.execute_script("return window.scrollY;")
    check(scrolled > 0, "the summary scrolls on a phone")
    browser.execute_script("window.kelvoNotReloaded = true;")
    started = time.monotonic()
    rewrite_score(game, 8)
    wait_for(lambda: text_of(browser, "homeScore") == "8", 5, "the new score")
    took = time.monotonic() - started
    print(f"rewrite to page: {took * 1000:.0f} ms")
    check(browser.execute_script("return window.kelvoNotReloaded === true;"), "page reloaded")
    check(took < UPDATE_WITHIN, f"new score took {took:.2f} s")
    wait_for(lambda: browser.find_element(By.XPATH, "//*[@id='page-summary']//section[h2='Goals']"
                                                    "//tbody/tr[2]/td[last()-1]").text == "8",
             5, "the box score's new total")
    check(browser.switch_to.active_element == line, "the focused line kept")
    check(browser.execute_script("return window.scrollY;") == scrolled, "the scroll position kept")
    banner = browser.find_element(By.ID, "goalBanner")
    check(banner.is_displayed() and "HOL" in banner.text, f"the goal banner: {banner.text!r}")
    check("HOL 8" in text_of(browser, "announce") or
          "HOL 8" in browser.find_element(By.ID, "announce").get_attribute("textContent"),
          "the goal announced")


PAGES = ("general", "summary", "lineups", "timeline", "team", "home", "visitor", "plays", "scoring")
SIZES = ((360, 740), (768, 1024), (1920, 1080))
BAND_AT_MOST = 96  # pixels at 360x740
SHADOW = 24  # pixels a box's shadow reaches beyond it


def sideways(browser):
    """What sticks out to the right of the viewport, or scrolls sideways, on the shown page."""
    return browser.execute_script("""
        const width = document.documentElement.clientWidth;
        const out = [];
        if (document.documentElement.scrollWidth > width) out.push('the page');
        for (const e of document.querySelectorAll('main *, .top *')) {
          if (e.closest('[hidden]')) continue;
          const r = e.getBoundingClientRect();
          if (r.width && r.right > width + 0.5) out.push(e.tagName + ' ' + e.className + ' ' + r.right);
          if (e.scrollWidth > e.clientWidth + 1 &&
              ['auto', 'scroll'].includes(getComputedStyle(e).overflowX))
            out.push('scrolls: ' + e.tagName + ' ' + e.className);
        }
        return out.slice(0, 5);""")


def check_layout(browser, base, out):
    """Every page at each size in both schemes: nothing sideways, the band within its height at
    360, the tabs on screen after scrolling; a screenshot of each."""
    for scheme in ("light", "dark"):
        set_scheme(browser, scheme)
        for width, height in SIZES:
            set_viewport(browser, width, height)
            browser.get(base)
            wait_drawn(browser, "the page")
            for page in PAGES:
                shown_tab(browser, page)
                stuck = sideways(browser)
                check(not stuck, f"{page} at {width}: sideways {stuck}")
                browser.execute_script("window.scrollTo(0, document.body.scrollHeight);")
                tabs, band = browser.execute_script(
                    "return ['tabs', 'band'].map((id) => "
                    "document.getElementById(id).getBoundingClientRect().toJSON());")
                check(tabs["y"] >= 0 and tabs["y"] + tabs["height"] <= height,
                      f"the tabs visible after scrolling {page} at {width}")
                if width == 360:
                    check(band["height"] <= BAND_AT_MOST, f"band {band['height']} px")
                browser.execute_script("window.scrollTo(0, 0);")
                screenshot(browser, out, f"{page}-{width}x{height}-{scheme}.png")
    set_scheme(browser, "light")


def serious(violations):
    return [f"{rule}: {nodes}" for rule, impact, nodes in violations
            if impact in ("serious", "critical")]


def check_axe(browser, base):
    """No serious or critical axe-core finding on any page, nor with the player open, in either
    scheme."""
    engine = axe_engine(browser)
    if engine is None:
        return
    for scheme in ("light", "dark"):
        set_scheme(browser, scheme)
        set_viewport(browser, 360, 740)
        browser.get(base)
        wait_drawn(browser, "the page")
        browser.execute_script(engine)
        for page in PAGES:
            shown_tab(browser, page)
            found = serious(axe_violations(browser))
            check(not found, f"axe on {page} ({scheme}): {found}")
        shown_tab(browser, "home")
        browser.find_element(By.CSS_SELECTOR, "#page-home button.playerline").click()
        wait_for(lambda: browser.find_element(By.ID, "player").is_displayed(), 5, "the player")
        found = serious(axe_violations(browser))
        check(not found, f"axe with the player open ({scheme}): {found}")
    set_scheme(browser, "light")


def check_overlay(browser, base, out):
    set_viewport(browser, 1920, 1080)
    browser.get(base + "overlay")
    wait_drawn(browser, "the overlay")
    for element in ("html", "body"):
        colour = browser.execute_script(
            f"return getComputedStyle(document.querySelector('{element}')).backgroundColor;")
        check(colour == "rgba(0, 0, 0, 0)", f"{element} background {colour}")
    overflow = browser.execute_script("return getComputedStyle(document.body).overflow;")
    check(overflow == "hidden", "overlay scroll bars")
    check(text_of(browser, "homeScore") == "8", "overlay score")
    # No card yet: nothing but the scorebug and the last goal's strip, and their shadows.
    lit = opaque_outside(browser, [".bug", ".last.shown"], SHADOW)
    check(lit[0] == 0, f"{lit[0]} pixels drawn beside the scorebug, the first at {lit[1:]}")
    # Transparent in the picture too, as a broadcast program composes it.
    browser.execute_cdp_cmd("Emulation.setDefaultBackgroundColorOverride",
                            {"color": {"r": 0, "g": 0, "b": 0, "a": 0}})
    screenshot(browser, out, "overlay-1920x1080.png")


def long_names(data):
    """The game with every player's "Last, First" name made a long double-barrelled one."""
    return re.sub(rb'( name=")([^",]+), ([^"]+)"',
                  lambda m: m.group(1) + m.group(2).upper() + b"-VANDERMEULEN, " + m.group(3)
                  + b'-Marguerite"', data)


def check_all(cleanup, server_exe, sample, out, layout_only):
    work = scratch(cleanup, "browser")
    game = os.path.join(work, "game.xml")
    shutil.copyfile(sample, game)
    base = PageServer(server_exe, game, cleanup).base
    browser = start_browser(os.path.join(work, "profile"), cleanup)
    if layout_only:
        check_layout(browser, base, out)
        check_axe(browser, base)
        # Names as long as real rosters hold, written "LAST, First", in every page.
        with open(game, "rb") as f:
            replace_file(game, long_names(f.read()))
        wait_for(lambda: b"VANDERMEULEN" in urllib.request.urlopen(base + "api/game.json").read(),
                 5, "the game with long names")
        os.makedirs(os.path.join(out, "long-names"), exist_ok=True)
        check_layout(browser, base, os.path.join(out, "long-names"))
        return
    check_page(browser, base)
    check_structure(browser)
    check_live_update(browser, game)
    check_player(browser, out)
    check_player_on_phone(browser, out)
    check_scores_tab(browser)
    check_layout(browser, base, out)
    check_axe(browser, base)
    check_overlay(browser, base, out)
    check_final_never_stale(browser, base, game)


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and sys.argv[4] != "--layout"):
        print(__doc__)
        return 2
    server_exe, sample, out = sys.argv[1:4]
    # Another game's pages only laid out and checked by axe-core, as a field-hockey game's wider
    # tables.
    layout_only = len(sys.argv) == 5
    os.makedirs(out, exist_ok=True)
    return outcome(lambda cleanup: check_all(cleanup, server_exe, sample, out, layout_only))


if __name__ == "__main__":
    sys.exit(main())
