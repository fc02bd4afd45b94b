#!/usr/bin/env python3
"""The overlay's status cell, goal card and delay in headless Chromium.

overlay_browser_test.py SERVER GAME_FILE SCREENSHOT_DIR: serves the four-quarter game as it stood
before its last goal, opens the overlay (hold=2) and a copy delayed by 3 s, rewrites the game with
the goal and the final whistle, and checks that the goal card shows the scorer within a second and
hides itself after `hold`, that the status cell says FINAL, and that the delayed copy gets the new
score no sooner than 3 s after the rewrite while the undelayed one has it at once. Leaves
screenshots over a coloured background in SCREENSHOT_DIR. Exits 77 without Chromium or Selenium.
"""
import os
import re
import sys
import time

from browser_rig import (By, PageServer, check, opaque_outside, replace_file, run_script, scratch,
                         screenshot, set_viewport, start_browser, text_of, wait_drawn, wait_for)

HOLD = 2  # seconds the goal card stays
DELAY = 3  # seconds the delayed overlay runs behind
SHOWN_WITHIN = 1.0
# The pitch green a broadcast puts behind the overlay in the screenshots.
BACKDROP = "#2f7d3a"
SHADOW = 24  # pixels a box's shadow reaches beyond it

# Records when the score cell first changes, in the page's clock.
WATCH_SCORE = """
const node = document.getElementById('homeScore');
window.kelvoScoreAt = null;
new MutationObserver(() => { if (window.kelvoScoreAt === null) window.kelvoScoreAt = Date.now(); })
  .observe(node, {childList: true, characterData: true, subtree: true});
"""


def before_last_goal(full):
    """The game at 57:00 of the 4th quarter, 0-5, before the last goal and the whistle."""
    data = full
    data = re.sub(rb'\s*<score vh="H" prd="4" time="57:45".*?</score>', b"", data, flags=re.S)
    data = re.sub(rb'\s*<play vh="H" number="14".*?</currentscore>', b"", data, flags=re.S)
    data = re.sub(rb'\s*<play number="15".*?</play>', b"", data, flags=re.S)
    data = data.replace(b'line="1,1,2,2" score="6"', b'line="1,1,2,1" score="5"')
    data = data.replace(b'<lineprd prd="4" score="2"', b'<lineprd prd="4" score="1"')
    return data.replace(b'clock="60:00">', b'clock="57:00">', 1)


def open_overlay(browser, url):
    browser.get(url)
    wait_drawn(browser, "the overlay")
    browser.execute_script(WATCH_SCORE)


def card_state(browser):
    return browser.find_element(By.TAG_NAME, "body").get_attribute("data-card")


def over_backdrop(browser, out, name):
    browser.execute_script(f"document.body.style.background = '{BACKDROP}';")
    screenshot(browser, out, name)
    browser.execute_script("document.body.style.background = '';")


def check_only_the_scorebug(browser, when):
    """Nothing drawn beside the scorebug and the last goal's strip: no card, nor its shadow."""
    lit = opaque_outside(browser, [".bug", ".last.shown"], SHADOW)
    check(lit[0] == 0, f"{when}: {lit[0]} pixels drawn beside the scorebug, the first at {lit[1:]}")


def team_colours(browser, selector):
    return browser.execute_script(
        "const s = getComputedStyle(document.querySelector(arguments[0]));"
        "return [s.backgroundColor, s.color];", selector)


def run(browser, base, game, full, out):
    set_viewport(browser, 1920, 1080)
    open_overlay(browser, base + f"overlay?hold={HOLD}")
    live = browser.current_window_handle
    check(text_of(browser, "period") == "4th 58'", f"status cell {text_of(browser, 'period')!r}")
    check(text_of(browser, "homeScore") == "5", "score before the goal")
    check_only_the_scorebug(browser, "before the card")
    # The teams in their colours, as the live page's band draws them.
    check(team_colours(browser, ".home .id") == ["rgb(128, 0, 0)", "rgb(255, 255, 255)"],
          f"the home team's cell {team_colours(browser, '.home .id')}")
    check(team_colours(browser, ".visitor .id") == ["rgb(0, 0, 128)", "rgb(255, 255, 255)"],
          f"the visitor's cell {team_colours(browser, '.visitor .id')}")
    browser.switch_to.new_window("tab")
    open_overlay(browser, base + f"overlay?delay={DELAY}")
    delayed = browser.current_window_handle
    browser.switch_to.window(live)
    time.sleep(DELAY + 0.5)  # the delayed copy has the first snapshot by now

    rewritten = time.time()
    replace_file(game, full)
    wait_for(lambda: card_state(browser) == "shown", 5, "the goal card")
    shown_after = time.time() - rewritten
    print(f"rewrite to goal card: {shown_after * 1000:.0f} ms")
    check(shown_after < SHOWN_WITHIN, f"goal card took {shown_after:.2f} s")
    # The card is still sliding in: its texts, not what is on screen yet.
    card = [browser.execute_script(f"return document.getElementById('{i}').textContent;")
            for i in ("cardKind", "cardTeam", "cardWho", "cardMinute")]
    check(card == ["GOAL", "EAS", "#9 Ann Lee", "58'"], f"goal card {card}")
    check(text_of(browser, "homeScore") == "6", "score after the goal")
    check(text_of(browser, "period") == "FINAL", f"status cell {text_of(browser, 'period')!r}")
    time.sleep(0.7)  # the card has slid in
    over_backdrop(browser, out, "overlay-goal-card-1920x1080.png")
    wait_for(lambda: card_state(browser) == "hidden", HOLD + 3, "the card to hide")
    hidden_after = time.time() - rewritten
    check(hidden_after >= HOLD - 0.2, f"card hid after {hidden_after:.2f} s")
    time.sleep(0.7)
    check_only_the_scorebug(browser, "after the card")
    over_backdrop(browser, out, "overlay-final-1920x1080.png")
    live_at = browser.execute_script("return window.kelvoScoreAt;") / 1000.0

    browser.switch_to.window(delayed)
    wait_for(lambda: browser.execute_script("return window.kelvoScoreAt;"), DELAY + 5,
             "the delayed score")
    delayed_at = browser.execute_script("return window.kelvoScoreAt;") / 1000.0
    print(f"rewrite to score: {(live_at - rewritten) * 1000:.0f} ms undelayed, "
          f"{(delayed_at - rewritten) * 1000:.0f} ms with delay={DELAY}")
    check(live_at - rewritten < SHOWN_WITHIN, "undelayed score late")
    check(delayed_at - rewritten >= DELAY, "delayed score came too soon")
    check(delayed_at - rewritten < DELAY + 1, "delayed score came too late")


def check_all(cleanup, server_exe, fixture, out):
    work = scratch(cleanup, "overlay")
    with open(fixture, "rb") as f:
        full = f.read()
    game = os.path.join(work, "game.xml")
    replace_file(game, before_last_goal(full))
    base = PageServer(server_exe, game, cleanup).base
    browser = start_browser(os.path.join(work, "profile"), cleanup)
    run(browser, base, game, full, out)


if __name__ == "__main__":
    sys.exit(run_script(__doc__, check_all))
