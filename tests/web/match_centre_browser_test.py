#!/usr/bin/env python3
"""The live page's Line-ups and Timeline tabs in headless Chromium.

match_centre_browser_test.py SERVER DATA_DIR SAMPLE SCREENSHOT_DIR: serves the marked line-ups
fixture as it stood before its last substitution and checks, by keyboard only, that the arrow keys
reach both tabs and Tab reaches their panels; that the line-ups show each team's starters with
number, name and position, the bench, and marks for goals, cards and substitutions with their
minute; that the timeline lists the events by period, home on the left and visitors on the right at
1920 px and in one column at 360 px; that a rewrite adding a substitution shows it in both tabs
within a second without a reload, and on the overlay asked for them (?moments=sub); that neither
tab scrolls sideways at 360 px nor has a serious axe-core finding, in both colour schemes; that
line-ups read from line-up plays show, and a file without any says "Line-ups not given". Leaves
screenshots of both tabs at 360 and 1920 px, light and dark, for the fixture and for SAMPLE, in
SCREENSHOT_DIR. Exits 77 without Chromium or Selenium.
"""
import os
import re
import shutil
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains

from browser_rig import (By, Keys, PageServer, axe_engine, axe_violations, check, outcome,
                         replace_file, scratch, screenshot, set_scheme, set_viewport,
                         start_browser, wait_drawn, wait_for)

UPDATE_WITHIN = 1.0  # seconds from the rewrite to the substitution in both tabs
TABS = ("lineups", "timeline")
# The last substitution of the fixture, left out of the game as it stood before the rewrite.
LAST_SUB = re.compile(rb'\s*<play vh="H" number="12" [^>]*action="SUB".*?</play>', re.S)


def flat(text):
    return " ".join(text.split())


def panel_text(browser, page):
    """A panel's text, shown or not."""
    return browser.execute_script(
        "return document.getElementById(arguments[0]).textContent;", "page-" + page)


def wait_tab(browser, page):
    wait_for(lambda: browser.find_elements(By.CSS_SELECTOR, f"#page-{page} .block"), 5,
             f"the {page} tab drawn")


def rows_of(browser, team, caption):
    """[number, name with its marks, position] of each row of a team's table."""
    table = browser.find_element(
        By.XPATH, f"//*[@id='page-lineups']//section[contains(@class,'team-{team}')]"
                  f"//table[caption='{caption}']")
    return [[c.get_attribute("textContent").strip() for c in r.find_elements(By.XPATH, "./*")][:3]
            for r in table.find_elements(By.CSS_SELECTOR, "tbody tr")]


def check_keyboard(browser, base):
    """From the Summary tab the arrow keys show Line-ups, then Timeline; Tab reaches the panel."""
    set_viewport(browser, 1920, 1080)
    browser.get(base + "#summary")
    wait_drawn(browser, "the first snapshot")
    tabs = [t.get_attribute("textContent")
            for t in browser.find_elements(By.CSS_SELECTOR, "#tabs button .long")]
    check(tabs[1:4] == ["Summary", "Line-ups", "Timeline"], f"tabs {tabs}")
    # Tab from the page's start: the skip link, then the shown tab.
    for _ in range(5):
        ActionChains(browser).send_keys(Keys.TAB).perform()
        if browser.switch_to.active_element.get_attribute("data-page") == "summary":
            break
    check(browser.switch_to.active_element.get_attribute("data-page") == "summary",
          "Tab reaches the shown tab")
    for page in TABS:
        browser.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        active = browser.switch_to.active_element
        check(active.get_attribute("data-page") == page, f"the arrow reached {page}")
        check(active.get_attribute("aria-selected") == "true", f"{page} selected")
        wait_tab(browser, page)
        check(browser.find_element(By.ID, "page-" + page).is_displayed(), f"{page} shown")
    # Past the row of Share and alert buttons under the tabs, the panel.
    for _ in range(6):
        browser.switch_to.active_element.send_keys(Keys.TAB)
        if browser.switch_to.active_element.get_attribute("id") == "page-timeline":
            break
    check(browser.switch_to.active_element.get_attribute("id") == "page-timeline",
          "Tab reaches the timeline's panel")
    for _ in range(6):
        browser.switch_to.active_element.send_keys(Keys.SHIFT, Keys.TAB)
        if browser.switch_to.active_element.get_attribute("data-page"):
            break
    browser.switch_to.active_element.send_keys(Keys.ARROW_LEFT)
    check(browser.switch_to.active_element.get_attribute("data-page") == "lineups",
          "the left arrow back on Line-ups")
    check(browser.find_element(By.ID, "page-lineups").is_displayed(), "Line-ups shown again")


def check_lineups(browser):
    """Starters with number, name and position; the bench; marks with their minutes."""
    home = rows_of(browser, "H", "Starters")
    check(home[:2] == [["1", "Ona Reyes", "GK"], ["4", "Lotte Brandt Yellow card 34' Off 53'", "DF"]],
          f"the home starters {home[:2]}")
    check(rows_of(browser, "H", "Starters")[3] == ["10", "Ivy Marsh Goal 30'", "FW"],
          f"a scorer's mark {home[3]}")
    visitor = rows_of(browser, "V", "Starters")
    check(["9", "Tara Obi Red card 71'", "FW"] in visitor, f"a red card's mark {visitor}")
    bench = rows_of(browser, "H", "Bench")
    check(["16", "Mia Stone Goal (penalty) 90+2' On 53'", ""] in bench, f"the home bench {bench}")
    subs = flat(browser.find_element(
        By.XPATH, "//*[@id='page-lineups']//section[contains(@class,'team-H')]"
                  "//div[@class='subs']").text)
    check("53' Mia Stone for Lotte Brandt" in subs and "Zoe Nobody for Ann Nowhere" in subs,
          f"the home substitutions {subs!r}")
    # The marks are small beside the name, not a line of their own.
    name = browser.find_element(By.XPATH, "//*[@id='page-lineups']//th[span='Lotte Brandt']")
    check(name.size["height"] < 40, f"the marks beside the name: {name.size}")


def sides(browser):
    """The x of each event's box by its side."""
    return browser.execute_script("""
        const out = {};
        for (const li of document.querySelectorAll('#page-timeline .events li')) {
          const side = li.className.match(/side-(\\w+)/)[1];
          (out[side] = out[side] || []).push(Math.round(li.getBoundingClientRect().left));
        }
        return out;""")


def check_timeline(browser):
    """Grouped by period, in order; home left and visitors right on a wide screen, one column on
    a phone; each event a list item with its text."""
    browser.find_element(By.CSS_SELECTOR, "#tabs button[data-page=timeline]").click()
    wait_tab(browser, "timeline")
    heads = [h.text for h in browser.find_elements(By.CSS_SELECTOR, "#page-timeline h2")]
    check(heads == ["1st", "2nd"], f"the period headings {heads}")
    items = [flat(li.text) for li in browser.find_elements(By.CSS_SELECTOR, "#page-timeline li")]
    check(items[:2] == ["1' Start of 1st", "30' HOM Goal: Ivy Marsh (assist Kim Hale), HOM 1-0 AWY"],
          f"the first events {items[:2]}")
    check(items[-1] == "Final, HOM 2-1 AWY", f"the last event {items[-1]!r}")
    x = sides(browser)
    check(max(x["H"]) < min(x["V"]), f"home left of the visitors at 1920 px: {x}")
    set_viewport(browser, 360, 740)
    x = sides(browser)
    check(len(set(x["H"] + x["V"] + x["game"])) == 1, f"one column at 360 px: {x}")


def sub_in(browser):
    """Whether both tabs show the last substitution: its mark on the player's row and its event."""
    return ("Bea Lund" in panel_text(browser, "lineups") and "On 81'" in panel_text(browser, "lineups")
            and "Substitution: Bea Lund for Ivy Marsh" in panel_text(browser, "timeline"))


def card_texts(browser):
    return [browser.execute_script(f"return document.getElementById('{i}').textContent;")
            for i in ("cardKind", "cardTeam", "cardWho", "cardMinute")]


def check_live_substitution(browser, base, game, full):
    """The rewrite's substitution in both tabs of the live page within a second, and on the
    overlay that asked for substitutions with ?moments=sub."""
    page = browser.current_window_handle
    browser.switch_to.new_window("tab")
    browser.get(base + "overlay?moments=goal,sub&hold=60")
    wait_drawn(browser, "the overlay")
    overlay = browser.current_window_handle
    browser.switch_to.window(page)
    browser.execute_script("window.kelvoNotReloaded = true;")
    check(not sub_in(browser), "the substitution shown before it was written")
    started = time.monotonic()
    replace_file(game, full)
    wait_for(lambda: sub_in(browser), 5, "the substitution in both tabs")
    took = time.monotonic() - started
    print(f"rewrite to both tabs: {took * 1000:.0f} ms")
    check(browser.execute_script("return window.kelvoNotReloaded === true;"), "page reloaded")
    check(took < UPDATE_WITHIN, f"the substitution took {took:.2f} s")
    browser.switch_to.window(overlay)
    wait_for(lambda: card_texts(browser)[0], 5, "the overlay's substitution card")
    check(card_texts(browser) == ["SUB", "HOM", "#18 Bea Lund for #10 Ivy Marsh", "81'"],
          f"the overlay's card {card_texts(browser)}")
    browser.close()
    browser.switch_to.window(page)


def sideways(browser):
    return browser.execute_script("""
        const width = document.documentElement.clientWidth;
        const out = [];
        if (document.documentElement.scrollWidth > width) out.push('the page');
        for (const e of document.querySelectorAll('main *')) {
          if (e.closest('[hidden]')) continue;
          const r = e.getBoundingClientRect();
          if (r.width && r.right > width + 0.5) out.push(e.tagName + ' ' + e.className);
        }
        return out.slice(0, 5);""")


def check_schemes(browser, base, out, name, engine):
    """Both tabs in both schemes: nothing sideways at 360 px, no serious axe-core finding, and a
    screenshot at 360 and 1920 px."""
    for scheme in ("light", "dark"):
        set_scheme(browser, scheme)
        for width, height in ((360, 740), (1920, 1080)):
            set_viewport(browser, width, height)
            browser.get(base)
            wait_drawn(browser, "the page")
            if engine:
                browser.execute_script(engine)
            for page in TABS:
                browser.find_element(By.CSS_SELECTOR, f"#tabs button[data-page={page}]").click()
                wait_tab(browser, page)
                stuck = sideways(browser)
                check(not stuck, f"{name} {page} at {width} ({scheme}): sideways {stuck}")
                if engine and width == 360:
                    found = [f"{rule}: {nodes}" for rule, impact, nodes in axe_violations(browser)
                             if impact in ("serious", "critical")]
                    check(not found, f"axe on {name} {page} ({scheme}): {found}")
                screenshot(browser, out, f"{name}-{page}-{width}-{scheme}.png")
    set_scheme(browser, "light")


def check_other_files(cleanup, server_exe, data, browser):
    """Line-ups from the line-up plays; a file with none says so."""
    for fixture, expected in (("lineups_from_plays.xml", "8Una Bird"),
                              ("lineups_not_given.xml", "Line-ups not given")):
        base = PageServer(server_exe, os.path.join(data, fixture), cleanup).base
        browser.get(base + "#lineups")
        wait_tab(browser, "lineups")
        text = panel_text(browser, "lineups")
        check(expected in text, f"{fixture}: {text[:300]!r}")


def check_all(cleanup, server_exe, data, sample, out):
    work = scratch(cleanup, "match-centre")
    with open(os.path.join(data, "lineups_marked.xml"), "rb") as f:
        full = f.read()
    before = LAST_SUB.sub(b"", full)
    check(before != full, "the fixture's last substitution")
    game = os.path.join(work, "game.xml")
    replace_file(game, before)
    base = PageServer(server_exe, game, cleanup).base
    browser = start_browser(os.path.join(work, "profile"), cleanup)
    check_keyboard(browser, base)
    check_lineups(browser)
    check_timeline(browser)
    check_live_substitution(browser, base, game, full)
    engine = axe_engine(browser)
    check_schemes(browser, base, out, "marked", engine)
    copy = os.path.join(work, "sample.xml")
    shutil.copyfile(sample, copy)
    check_schemes(browser, PageServer(server_exe, copy, cleanup).base, out, "sample", engine)
    check_other_files(cleanup, server_exe, data, browser)


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    server_exe, data, sample, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    return outcome(lambda cleanup: check_all(cleanup, server_exe, data, sample, out))


if __name__ == "__main__":
    sys.exit(main())
