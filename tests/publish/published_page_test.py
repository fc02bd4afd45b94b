#!/usr/bin/env python3
"""The published live page in headless Chromium, served by nginx from kelvo-serve's folder.

published_page_test.py SERVE_EXE SOURCE_DIR OUT_DIR: the page shows the sample's score, follows a
rewrite of the game within 3 s without reloading (it polls the published files), a player's line
opens the player's published document, the overlay shows
the new score too and a later goal's card (from the published moments), and screenshots at 360x740 and 1920x1080 are left in OUT_DIR. Exits 77 when
nginx, Chromium, its driver or Selenium is missing.
"""
import os
import sys
import time

from publish_rig import Nginx, check, run, scratch, served_game, wait_for

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from browser_rig import (console_errors, drawn, screenshot, set_viewport,  # noqa: E402
                         start_browser, text_of, wait_drawn)

UPDATE_WITHIN = 3.0  # seconds from the rewrite to the new score: a 2 s poll and the reload


def main(serve_exe, source_dir, out_dir, cleanup):
    game, serve, publish_dir = served_game(cleanup, serve_exe, source_dir, "page")
    nginx = Nginx(source_dir, publish_dir, serve.port, cleanup)
    base = f"http://127.0.0.1:{nginx.port}/"
    browser = start_browser(os.path.join(scratch(cleanup, "profile"), "profile"), cleanup)

    set_viewport(browser, 360, 740)
    browser.get(base)
    wait_drawn(browser, "the first snapshot")
    for element, value in (("home", "HOL"), ("homeScore", "7"), ("visitor", "RVB"),
                           ("visitorScore", "0")):
        check(text_of(browser, element) == value, f"{element}: {text_of(browser, element)!r}")
    screenshot(browser, out_dir, "published-360x740.png")

    browser.execute_script("window.kelvoNotReloaded = true;")
    started = time.monotonic()
    game.write(8)
    wait_for(lambda: text_of(browser, "homeScore") == "8", 10, "the new score on the page")
    took = time.monotonic() - started
    print(f"rewrite to the published page through nginx: {took * 1000:.0f} ms")
    check(browser.execute_script("return window.kelvoNotReloaded === true;"), "page reloaded")
    check(took < UPDATE_WITHIN, f"the new score took {took:.2f} s")

    set_viewport(browser, 1920, 1080)
    browser.get(base)
    wait_for(lambda: drawn(browser) and text_of(browser, "homeScore") == "8", 10, "the page")
    screenshot(browser, out_dir, "published-1920x1080.png")
    # The pages are tables, and a player's line opens the player's published document.
    browser.find_element("css selector", "#tabs button[data-page=home]").click()
    line = wait_for(lambda: browser.find_elements(
        "xpath", "//*[@id='page-home']//button[normalize-space(.)='Ann Lee']"), 10, "the home page")
    line[0].click()
    wait_for(lambda: text_of(browser, "playerCaption") == "#9 - Ann Lee", 10, "the player's figures")
    screenshot(browser, out_dir, "published-player-1920x1080.png")
    browser.get(base + "overlay")
    wait_drawn(browser, "the overlay")
    # Its first draw may come from the browser's second-old copy of the files; then the new one.
    wait_for(lambda: text_of(browser, "homeScore") == "8", 10, "the overlay's score")
    screenshot(browser, out_dir, "published-overlay-1920x1080.png")
    # A goal the overlay did not see come shows its card from the published moments.
    with_goal = game.bytes_with(9).replace(
        b"</scores>", b'<score vh="H" prd="2" time="92:30" name="Ann Lee"></score>\n</scores>')
    game.write_bytes(with_goal)
    wait_for(lambda: browser.find_element("tag name", "body").get_attribute("data-card") == "shown",
             10, "the published overlay's goal card")
    # The card is still sliding in: its texts, not what is on screen yet.
    card = [browser.execute_script(f"return document.getElementById('{i}').textContent;")
            for i in ("cardKind", "cardWho")]
    check(card == ["GOAL", "#9 Ann Lee"], f"goal card {card}")
    time.sleep(0.7)  # the card has slid in
    screenshot(browser, out_dir, "published-overlay-goal-1920x1080.png")
    errors = console_errors(browser)
    check(not errors, f"browser console errors: {errors}")


if __name__ == "__main__":
    run(main)
