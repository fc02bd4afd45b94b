#!/usr/bin/env python3
"""The live page and the overlay in headless Chromium.

browser_test.py SERVER GAME_FILE SCREENSHOT_DIR: serves a copy of the game with SERVER, checks
that the page shows the game's score and pages, rewrites the game and checks that the page shows
the new score within a second without reloading, opens a player's figures from the player's line,
checks the overlay's transparent background and
leaves screenshots at 360x740 and 1920x1080 in SCREENSHOT_DIR. Exits 77 when Chromium, its driver
or Selenium is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"
UPDATE_WITHIN = 1.0  # seconds from the rewrite to the new score on the page

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("python3-selenium is missing: skipped")
    sys.exit(77)


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--hide-scrollbars", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service(DRIVER), options=options)


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    raise AssertionError(f"timed out waiting for {what}")


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def text_of(browser, element_id):
    return browser.find_element(By.ID, element_id).text


def set_viewport(browser, width, height):
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": width, "height": height, "deviceScaleFactor": 1,
                             "mobile": width < 600})


def check_page(browser, base):
    set_viewport(browser, 360, 740)
    browser.get(base)
    wait_for(lambda: browser.find_element(By.TAG_NAME, "body").get_attribute("data-seq"), 10,
             "the first snapshot")
    check(text_of(browser, "home") == "HOL", "home id")
    check(text_of(browser, "homeScore") == "7", "home score")
    check(text_of(browser, "visitorScore") == "0", "visitor score")
    check(text_of(browser, "updated").startswith("Updated "), "updated time")
    tabs = [t.text for t in browser.find_elements(By.CSS_SELECTOR, "#tabs button")]
    check(tabs == ["Box score", "Team stats", "Riverbend Otters", "Hollin Larks", "Play-by-play",
                   "Scoring"], f"tabs {tabs}")
    browser.find_element(By.CSS_SELECTOR, "#tabs button[data-page=plays]").click()
    goals = browser.find_elements(By.CSS_SELECTOR, "#page-plays .lines .s")
    check(len(goals) >= 7, f"highlighted goal lines: {len(goals)}")
    periods = browser.find_elements(By.CSS_SELECTOR, "#page-plays .periods h3")
    check([p.text.strip() for p in periods] == ["1st Period", "2nd Period"], "period headings")
    # A goal's wrapped lines stay together, its first line on top.
    goal = browser.find_element(By.XPATH, "//div[@class='entry'][div[contains(., 'Lotte Amsel, Assist')]]")
    rows = goal.find_elements(By.XPATH, "./div")
    check(len(rows) == 2 and "GOAL" in rows[0].text, "a goal's lines in order")
    # On a phone the newest period and play come first.
    first_y = periods[0].location["y"]
    second_y = periods[1].location["y"]
    check(second_y < first_y, "the 2nd period above the 1st on a phone")


def check_player(browser, out):
    """A player's line opens the player's figures over the page; Escape closes them."""
    set_viewport(browser, 1920, 1080)
    browser.find_element(By.CSS_SELECTOR, "#tabs button[data-page=home]").click()
    line = browser.find_element(By.XPATH, "//div[@id='page-home']//div[@class='entry']/div"
                                          "[starts-with(normalize-space(.), '9 Ann Lee')]")
    line.click()
    wait_for(lambda: text_of(browser, "playerCaption") == "#9 - Ann Lee", 5, "the player's caption")
    stats = text_of(browser, "playerStats")
    check("Game       3   1      7" in stats, f"the player's game line: {stats!r}")
    check("GOAL by HOL Ann Lee" in text_of(browser, "playerPlays"), "the player's plays")
    browser.save_screenshot(os.path.join(out, "player-1920x1080.png"))
    browser.find_element(By.TAG_NAME, "body").send_keys(Keys.ESCAPE)
    wait_for(lambda: not browser.find_element(By.ID, "player").is_displayed(), 5,
             "the player closed")


def rewrite_score(game, new_score):
    with open(game, "rb") as f:
        data = f.read()
    data = data.replace(b'line="2,5" score="7"', b'line="2,5" score="%d"' % new_score)
    data = data.replace(b'<lineprd prd="2" score="5"', b'<lineprd prd="2" score="%d"' % (new_score - 2))
    temp = game + ".new"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, game)


def check_live_update(browser, game):
    browser.execute_script("window.kelvoNotReloaded = true;")
    started = time.monotonic()
    rewrite_score(game, 8)
    wait_for(lambda: text_of(browser, "homeScore") == "8", 5, "the new score")
    took = time.monotonic() - started
    print(f"rewrite to page: {took * 1000:.0f} ms")
    check(browser.execute_script("return window.kelvoNotReloaded === true;"), "page reloaded")
    check(took < UPDATE_WITHIN, f"new score took {took:.2f} s")


def screenshots(browser, base, out):
    for width, height in ((360, 740), (1920, 1080)):
        set_viewport(browser, width, height)
        browser.get(base)
        wait_for(lambda: browser.find_element(By.TAG_NAME, "body").get_attribute("data-seq"), 10,
                 "the page")
        browser.find_element(By.CSS_SELECTOR, "#tabs button[data-page=summary]").click()
        browser.save_screenshot(os.path.join(out, f"live-{width}x{height}.png"))
        browser.find_element(By.CSS_SELECTOR, "#tabs button[data-page=plays]").click()
        browser.save_screenshot(os.path.join(out, f"live-plays-{width}x{height}.png"))


def check_overlay(browser, base, out):
    set_viewport(browser, 1920, 1080)
    browser.get(base + "overlay")
    wait_for(lambda: browser.find_element(By.TAG_NAME, "body").get_attribute("data-seq"), 10,
             "the overlay")
    for element in ("html", "body"):
        colour = browser.execute_script(
            f"return getComputedStyle(document.querySelector('{element}')).backgroundColor;")
        check(colour == "rgba(0, 0, 0, 0)", f"{element} background {colour}")
    overflow = browser.execute_script("return getComputedStyle(document.body).overflow;")
    check(overflow == "hidden", "overlay scroll bars")
    check(text_of(browser, "homeScore") == "8", "overlay score")
    # Transparent in the picture too, as a broadcast program composes it.
    browser.execute_cdp_cmd("Emulation.setDefaultBackgroundColorOverride",
                            {"color": {"r": 0, "g": 0, "b": 0, "a": 0}})
    browser.save_screenshot(os.path.join(out, "overlay-1920x1080.png"))


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    server_exe, sample, out = sys.argv[1:]
    if not (os.access(CHROMIUM, os.X_OK) and os.access(DRIVER, os.X_OK)):
        print("chromium or chromium-driver is missing: skipped")
        return 77
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="kelvo-browser-")
    server = None
    browser = None
    try:
        game = os.path.join(work, "game.xml")
        shutil.copyfile(sample, game)
        server = subprocess.Popen([server_exe, game], stdout=subprocess.PIPE, text=True)
        base = server.stdout.readline().strip()
        check(base.startswith("http://127.0.0.1:"), f"server said {base!r}")
        browser = start_browser(os.path.join(work, "profile"))
        browser.set_page_load_timeout(20)
        check_page(browser, base)
        check_live_update(browser, game)
        check_player(browser, out)
        screenshots(browser, base, out)
        check_overlay(browser, base, out)
        print("1 passed, 0 failed")
        return 0
    except AssertionError as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        if browser is not None:
            browser.quit()
        if server is not None:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
