"""What the browser tests share: headless Chromium driven by Selenium (both from Debian), the test
page server on a game file, axe-core injected into a page, and the waits on what a page draws.

Importing it exits 77 (skipped) when Selenium is missing; start_browser() skips the test when
Chromium or its driver is. The checks and the run come from the publish tests' rig.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "publish"))
from publish_rig import (SKIPPED, Skip, check, outcome, replace_file, scratch,  # noqa: E402,F401
                         wait_for)

CHROMIUM = "/usr/bin/chromium"
DRIVER = "/usr/bin/chromedriver"
AXE = os.path.join(HERE, "npm", "node_modules", "axe-core", "axe.min.js")

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys  # noqa: F401
except ImportError:
    print("python3-selenium is missing: skipped")
    sys.exit(SKIPPED)


def browser_missing():
    """Why no browser can be started, or None."""
    if not (os.access(CHROMIUM, os.X_OK) and os.access(DRIVER, os.X_OK)):
        return "chromium or chromium-driver is missing"
    return None


def start_browser(profile, cleanup):
    """Headless Chromium with its own profile, quit when the test ends."""
    reason = browser_missing()
    if reason:
        raise Skip(reason)
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--hide-scrollbars", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    browser = webdriver.Chrome(service=Service(DRIVER), options=options)
    cleanup.callback(browser.quit)
    browser.set_page_load_timeout(20)
    return browser


class PageServer:
    """The test page server on a game file, on a loopback port it chooses; killed at the end."""

    def __init__(self, exe, game, cleanup):
        self.process = subprocess.Popen([exe, game], stdout=subprocess.PIPE, text=True)
        cleanup.callback(self.kill)
        self.base = self.process.stdout.readline().strip()
        check(self.base.startswith("http://127.0.0.1:"), f"server said {self.base!r}")

    def kill(self):
        self.process.kill()
        self.process.wait()


def text_of(browser, element_id):
    return browser.find_element(By.ID, element_id).text


def set_viewport(browser, width, height):
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": width, "height": height, "deviceScaleFactor": 1,
                             "mobile": width < 600})


def set_scheme(browser, scheme):
    browser.execute_cdp_cmd("Emulation.setEmulatedMedia",
                            {"features": [{"name": "prefers-color-scheme", "value": scheme}]})


def drawn(browser):
    """The sequence number of the snapshot the page drew last, or None before the first."""
    return browser.find_element(By.TAG_NAME, "body").get_attribute("data-seq")


def wait_drawn(browser, what, timeout=10):
    wait_for(lambda: drawn(browser), timeout, what)


def screenshot(browser, out, name):
    browser.save_screenshot(os.path.join(out, name))


def axe_engine(browser):
    """axe-core's script, to run in each page before axe_violations(), or None where it is not
    installed (said, as its check is then skipped)."""
    if not os.path.exists(AXE):
        print("axe-core is not installed (tools/install-deps.sh installs it): its check skipped")
        return None
    with open(AXE, encoding="utf-8") as f:
        engine = f.read()
    browser.set_script_timeout(30)
    return engine


def axe_violations(browser):
    """What axe-core finds on the page as it is now: (rule, impact, its first two nodes) each."""
    return browser.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document).then((r) => done(r.violations.map((v) => [v.id, v.impact,
            v.nodes.slice(0, 2).map((n) => n.target.join(' ')).join(', ')])));""")


def console_errors(browser):
    """The browser's console errors since the last call, but for a missing favicon."""
    return [entry for entry in browser.get_log("browser")
            if entry["level"] == "SEVERE" and "favicon.ico" not in entry["message"]]


# The page's clock runs this far ahead (ms), set before any of its scripts runs.
SHIFT_CLOCK = """
(() => {
  const ahead = %d;
  const now = Date.now;
  Date.now = () => now() + ahead;
})();
"""


class ClockAhead:
    """Every page opened while it is in force reads a clock that far ahead: a page's timers that
    look at the time see it as that much later, without waiting."""

    def __init__(self, browser, seconds):
        self.browser = browser
        self.seconds = seconds
        self.script = None

    def __enter__(self):
        self.script = self.browser.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument",
            {"source": SHIFT_CLOCK % (self.seconds * 1000)})["identifier"]
        return self

    def __exit__(self, *_):
        self.browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                     {"identifier": self.script})


# Counts the pixels of a PNG (a data: address) that are not fully transparent outside the given
# rectangles, in the browser's own decoder: [count, first such pixel's x, y].
OPAQUE_OUTSIDE = """
const [png, keep, done] = arguments;
const image = new Image();
image.onload = () => {
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext('2d');
  context.drawImage(image, 0, 0);
  const alpha = context.getImageData(0, 0, image.width, image.height).data;
  let count = 0, first = null;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      if (alpha[4 * (y * image.width + x) + 3] === 0) continue;
      if (keep.some((r) => x >= r.left && x < r.right && y >= r.top && y < r.bottom)) continue;
      count++;
      if (first === null) first = [x, y];
    }
  }
  done([count].concat(first || []));
};
image.src = png;
"""


def opaque_outside(browser, keep, margin):
    """The shown page's pixels, on a transparent background, that are not fully transparent
    outside the elements named by the CSS selectors in keep (each grown by margin pixels for its
    shadow): [count, x, y of the first]."""
    rects = browser.execute_script(
        "return arguments[0].flatMap((s) => Array.from(document.querySelectorAll(s)))"
        ".map((e) => e.getBoundingClientRect()).map((r) => ({left: r.left - arguments[1],"
        " top: r.top - arguments[1], right: r.right + arguments[1], bottom: r.bottom +"
        " arguments[1]}));", keep, margin)
    browser.execute_cdp_cmd("Emulation.setDefaultBackgroundColorOverride",
                            {"color": {"r": 0, "g": 0, "b": 0, "a": 0}})
    png = browser.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
    browser.set_script_timeout(30)
    return browser.execute_async_script(OPAQUE_OUTSIDE, "data:image/png;base64," + png, rects)


def run_script(doc, check_all):
    """A browser test script's run: SERVER GAME_FILE SCREENSHOT_DIR from its arguments (else its
    doc), check_all(cleanup, server, game, out) under outcome(); the status to exit with."""
    if len(sys.argv) != 4:
        print(doc)
        return 2
    server_exe, fixture, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    return outcome(lambda cleanup: check_all(cleanup, server_exe, fixture, out))
