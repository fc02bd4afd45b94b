#!/usr/bin/env python3
"""The published page in headless Chromium, served by nginx with nchan under the shipped
kelvo-nchan.conf, kelvo-serve pushing: the page follows a rewrite within 1 s from the pushed event,
without asking for pages.json again, in both colour schemes at 360 and 1920 px (screenshots left
in OUT_DIR).

nchan_page_test.py SERVE_EXE SOURCE_DIR OUT_DIR. Exits 77 when nginx, nchan, Chromium, its driver
or Selenium is missing.
"""
import os
import re
import sys
import time

from nchan_rig import NchanNode
from publish_rig import (SAMPLE_HOME_SCORE, Serve, check, run, sample_game, scratch, wait_for,
                         wait_for_published)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from browser_rig import (console_errors, screenshot, set_scheme, set_viewport,  # noqa: E402
                         start_browser, text_of)

UPDATE_WITHIN = 1.0  # seconds from the rewrite to the new score on the page
POLL_EVERY = 2.0  # the page's polling period, were it polling
PAGES_FETCHED = ("return performance.getEntriesByType('resource')"
                 ".filter(e => e.name.endsWith('pages.json')).length;")


def follows_a_rewrite(browser, game, score):
    browser.execute_script("window.kelvoNotReloaded = true;")
    # Longer than a poll: a page still polling would ask for pages.json meanwhile.
    time.sleep(POLL_EVERY + 0.5)
    fetched = browser.execute_script(PAGES_FETCHED)
    started = time.monotonic()
    game.write(score)
    wait_for(lambda: text_of(browser, "homeScore") == str(score), 10, "the new score on the page",
             every=0.01)
    took = time.monotonic() - started
    print(f"rewrite to the published page through nchan: {took * 1000:.0f} ms")
    time.sleep(POLL_EVERY + 0.5)
    check(browser.execute_script(PAGES_FETCHED) == fetched, "the page polled pages.json")
    check(browser.execute_script("return window.kelvoNotReloaded === true;"), "page reloaded")
    check(took < UPDATE_WITHIN, f"the new score took {took:.2f} s")


def main(serve_exe, source_dir, out_dir, cleanup):
    game, publish_dir = sample_game(cleanup, source_dir, "nchan-page")
    # Without its list of goals the game is a hand-kept box score: a score that changes alone is
    # shown at once, not held until the file settles as a scoring program's would be.
    game.template = re.sub(rb"<scores>.*?</scores>", b"", game.template, flags=re.S)
    game.write()
    node = NchanNode(source_dir, publish_dir, cleanup)
    Serve(serve_exe, ["--publish", publish_dir, "--push", node.push_url(), game.path], cleanup)
    wait_for_published(publish_dir, SAMPLE_HOME_SCORE)
    base = f"http://127.0.0.1:{node.port}/"
    browser = start_browser(os.path.join(scratch(cleanup, "profile"), "profile"), cleanup)

    score = SAMPLE_HOME_SCORE
    for width, height in ((360, 740), (1920, 1080)):
        for scheme in ("light", "dark"):
            set_scheme(browser, scheme)
            set_viewport(browser, width, height)
            browser.get(base)
            wait_for(lambda: text_of(browser, "homeScore") == str(score), 10, "the page")
            score += 1
            follows_a_rewrite(browser, game, score)
            screenshot(browser, out_dir, f"nchan-{width}x{height}-{scheme}.png")
    errors = console_errors(browser)
    check(not errors, f"browser console errors: {errors}")


if __name__ == "__main__":
    run(main)
