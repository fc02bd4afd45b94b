#!/usr/bin/env python3
"""Sharing, the app on the home screen and the alerts' page side, in headless Chromium.

app_browser_test.py SERVER GAME_FILE SCREENSHOT_DIR: serves a copy of the game and checks that
 - the page's link-preview tags, read by a plain HTTP fetch as a crawler reads them, carry the
   live score, and follow a rewrite;
 - Share copies the game's link on a computer, and "Save picture" links to the final's card;
 - the manifest is one Chromium can install from (its own manifest parser and installability
   check), with icons of the sizes it names;
 - without alerts on the server (api/push/key answers 404) there is no bell; with them (the
   server's side stood in for in the page) the bell asks for the permission only when pressed,
   and the fan's choices reach api/push/subscriptions with the subscription, and stop with DELETE;
 - a push message delivered to the service worker through the DevTools protocol shows a
   notification with the message's title and tag;
 - with the server gone, a reload opens the kept page and game, which says "Offline · last
   updated …".
Leaves screenshots of the Share and bell controls at 360 and 1920 px, light and dark, in
SCREENSHOT_DIR. Exits 77 without Chromium or Selenium.
"""
import json
import os
import re
import sys
import urllib.request

from browser_rig import (By, PageServer, axe_engine, axe_violations, check, console_errors,
                         replace_file, run_script, scratch, screenshot, set_scheme, set_viewport, start_browser, text_of, wait_drawn, wait_for)

DESCRIPTION = re.compile(r'<meta property="og:description" content="([^"]*)">')
PUBLIC_KEY = "BEl62iUYgUivxIkv69yViEuiBIa-Ib9-SkvMeAtA3LFgDzkrxZJjSgSnfckjBJuBkr3qBUYIHBQFLXYp5Nksh8U"

# The server's side of the alerts, stood in for in the page: the key, and the subscription calls
# kept for the test; the push service (out of reach here) gives a subscription made by the test.
STAND_IN = """
window.kelvoCalls = [];
const realPost = ServiceWorker.prototype.postMessage;
ServiceWorker.prototype.postMessage = function (message, ports) {
  if (message.type !== "kelvo-push-key") return realPost.call(this, message, ports);
  ports[0].postMessage({ publicKey: "%s" });
};
const realFetch = window.fetch.bind(window);
window.fetch = (url, init) => {
  const address = String(url);
  if (address.endsWith("api/push/subscriptions")) {
    window.kelvoCalls.push({ method: init.method, body: JSON.parse(init.body) });
    return Promise.resolve(new Response("{}", { status: init.method === "POST" ? 201 : 200 }));
  }
  return realFetch(url, init);
};
let made = null;
const subscription = {
  endpoint: "https://push.example.org/send/abc123",
  toJSON() { return { endpoint: this.endpoint, keys: { p256dh: "BPk-key", auth: "auth-secret" } }; },
  unsubscribe() { made = null; return Promise.resolve(true); },
};
PushManager.prototype.getSubscription = () => Promise.resolve(made);
PushManager.prototype.subscribe = (options) => {
  window.kelvoKeyLength = new Uint8Array(options.applicationServerKey).length;
  made = subscription;
  return Promise.resolve(made);
};
""" % PUBLIC_KEY


def fetch(url):
    with urllib.request.urlopen(url, timeout=10) as reply:
        return reply.read(), reply.headers.get("Content-Type")


def preview_description(base):
    page = fetch(base)[0].decode("utf-8")
    found = DESCRIPTION.search(page)
    return found.group(1) if found else None


def png_size(data):
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def check_preview(base, game, full):
    final = "Hollin Larks 7, Riverbend Otters 0 \u00b7 Final"
    # Before the server has read the game, the page says what it is.
    wait_for(lambda: preview_description(base) != "The live game, as it happens.", 10, "the game")
    described = preview_description(base)
    check(described == final, f"og:description {described!r}")
    replace_file(game, full.replace(b'line="2,5" score="7"', b'line="2,5" score="8"')
                 .replace(b'<lineprd prd="2" score="5"', b'<lineprd prd="2" score="6"'))
    wait_for(lambda: preview_description(base).startswith("Hollin Larks 8,"), 10,
             "the preview to follow the rewrite")
    replace_file(game, full)
    wait_for(lambda: preview_description(base).startswith("Hollin Larks 7,"), 10, "the preview back")


def check_manifest(browser, base):
    manifest = json.loads(fetch(base + "manifest.webmanifest")[0])
    for field in ("name", "short_name", "start_url", "display", "theme_color", "icons"):
        check(manifest.get(field), f"the manifest has no {field}")
    check(re.fullmatch(r"#[0-9a-f]{6}", manifest["theme_color"]), f"theme {manifest['theme_color']}")
    purposes = set()
    for icon in manifest["icons"]:
        width, height = png_size(fetch(base + icon["src"])[0])
        check(icon["sizes"] == f"{width}x{height}", f"{icon['src']} is {width}x{height}, not {icon['sizes']}")
        purposes.add((icon["sizes"], icon["purpose"]))
    for size in ("192x192", "512x512"):
        check({(size, "any"), (size, "maskable")} <= purposes, f"no {size} icon for each purpose")
    check(png_size(fetch(base + "apple-touch-icon.png")[0]) == (180, 180), "touch icon's size")
    parsed = browser.execute_cdp_cmd("Page.getAppManifest", {})
    check(not parsed.get("errors"), f"Chromium finds the manifest wrong: {parsed.get('errors')}")
    wait_for(lambda: controlled(browser), 15, "the service worker to control the page")
    errors = browser.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
    check(errors == [], f"not installable: {errors}")


def controlled(browser):
    return browser.execute_script("return Boolean(navigator.serviceWorker.controller);")


def open_page(browser, base):
    browser.get(base)
    wait_drawn(browser, "the page")


def is_shown(browser, element_id):
    return browser.find_element(By.ID, element_id).is_displayed()


def check_share(browser, base):
    """On a computer Share copies the game's link; "Save picture" downloads the final's card."""
    # One permission at a time: granting a list would refuse all others, the notifications too.
    for name in ("clipboard-read", "clipboard-write"):
        browser.execute_cdp_cmd("Browser.setPermission", {
            "origin": base.rstrip("/"), "permission": {"name": name}, "setting": "granted"})
    browser.find_element(By.ID, "shareButton").click()
    wait_for(lambda: text_of(browser, "shareStatus"), 5, "the Share button's answer")
    check(text_of(browser, "shareStatus") == "Link copied", f"Share said {text_of(browser, 'shareStatus')!r}")
    copied = browser.execute_async_script(
        "const done = arguments[arguments.length - 1]; navigator.clipboard.readText().then(done, (e) => done(String(e)));")
    check(copied == base, f"copied {copied!r}")
    picture = browser.find_element(By.ID, "savePicture")
    check(picture.get_attribute("href") == base + "api/card/final.png?size=1080x1080", f"picture {picture.get_attribute('href')}")
    check(picture.get_attribute("download") == "final.png", "the picture's file name")


def check_bell_flow(browser, base):
    # The worker asked for the key and was answered 404: no bell, and no fault in the console.
    check(not is_shown(browser, "alertsButton"), "a bell without alerts on the server")
    errors = console_errors(browser)
    check(errors == [], f"console errors: {errors}")
    script = browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": STAND_IN})
    open_page(browser, base)
    wait_for(lambda: is_shown(browser, "alertsButton"), 5, "the bell")
    check(browser.execute_script("return Notification.permission;") == "default",
          "permission asked before the bell was pressed")
    browser.execute_cdp_cmd("Browser.grantPermissions", {"origin": base.rstrip("/"), "permissions": ["notifications"]})
    browser.find_element(By.ID, "alertsButton").click()
    wait_for(lambda: is_shown(browser, "alertsPanel"), 5, "the alerts' choices")
    check(text_of(browser, "alertsState") == "Alerts are off.", f"state {text_of(browser, 'alertsState')!r}")
    check(text_of(browser, "alertsVisitor") == "RVB", "the visitors named in the choices")
    for choice in ("input[name='team'][value='V']", "input[name='kind'][value='periodStart']"):
        browser.find_element(By.CSS_SELECTOR, choice).click()
    browser.find_element(By.ID, "alertsSave").click()
    wait_for(lambda: browser.execute_script("return window.kelvoCalls.length;"), 5, "the subscription call")
    posted = browser.execute_script("return window.kelvoCalls[0];")
    check(posted == {"method": "POST", "body": {
        "endpoint": "https://push.example.org/send/abc123", "keys": {"p256dh": "BPk-key", "auth": "auth-secret"},
        "teams": ["H"], "kinds": ["goal", "periodStart", "final"]}}, f"posted {posted}")
    check(browser.execute_script("return window.kelvoKeyLength;") == 65, "the server's key as 65 bytes")
    wait_for(lambda: text_of(browser, "alertsState").startswith("Alerts are on"), 5, "the state")
    check(text_of(browser, "alertsState") == "Alerts are on for HOL: goals, period starts, the final.",
          f"state {text_of(browser, 'alertsState')!r}")
    return script


def check_stop(browser, script):
    browser.find_element(By.ID, "alertsStop").click()
    wait_for(lambda: browser.execute_script("return window.kelvoCalls.length;") == 2, 5, "the stop call")
    stopped = browser.execute_script("return window.kelvoCalls[1];")
    check(stopped == {"method": "DELETE", "body": {"endpoint": "https://push.example.org/send/abc123"}},
          f"stopped with {stopped}")
    wait_for(lambda: text_of(browser, "alertsState") == "Alerts are off.", 5, "the state after stopping")
    browser.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", script)


def notifications(browser):
    return browser.execute_async_script("""
        const done = arguments[arguments.length - 1];
        navigator.serviceWorker.ready.then((r) => r.getNotifications())
          .then((list) => done(list.map((n) => [n.title, n.tag, n.body, n.data && n.data.url])));""")


def deliver(browser, base, alert):
    """A push message through the DevTools protocol, to the worker's registration. The protocol
    names it by a number that only its events tell, and takes an unknown number silently: the
    message goes to each of the first few numbers, the worker being the fresh profile's only one."""
    for registration in range(8):
        browser.execute_cdp_cmd("ServiceWorker.deliverPushMessage", {
            "origin": base.rstrip("/"), "registrationId": str(registration), "data": json.dumps(alert)})


def delivered(browser, base, alert, shown):
    """Delivers the alert until shown() holds: the protocol hands a message to a worker that a
    loaded machine may still be starting, and says nothing of its fate."""
    for attempt in range(3):
        deliver(browser, base, alert)
        try:
            return wait_for(shown, 5, f"the notification {alert['title']!r}")
        except AssertionError:
            if attempt == 2:
                raise
    return None


def check_push(browser, base):
    alert = {"title": "GOAL \u00b7 Hollin Larks 8\u20130", "body": "Owen Marsh 88'", "tag": "game-RVB-HOL",
             "url": base}
    browser.execute_cdp_cmd("ServiceWorker.enable", {})
    shown = delivered(browser, base, alert, lambda: notifications(browser))
    check(shown == [[alert["title"], alert["tag"], alert["body"], base]], f"notifications {shown}")
    # The next alert of the same game replaces it.
    alert.update(title="GOAL \u00b7 Hollin Larks 9\u20130")
    delivered(browser, base, alert, lambda: notifications(browser)[0][0] == alert["title"])
    check(len(notifications(browser)) == 1, "one game's alerts piled up")


def look(browser, out):
    """Screenshots with the alerts' choices open; no serious axe-core finding in either scheme."""
    if not is_shown(browser, "alertsPanel"):
        browser.find_element(By.ID, "alertsButton").click()
    wait_for(lambda: is_shown(browser, "alertsPanel"), 5, "the alerts' choices")
    engine = axe_engine(browser)
    if engine:
        browser.execute_script(engine)
    for width, height in ((360, 780), (1920, 1080)):
        for scheme in ("light", "dark"):
            set_viewport(browser, width, height)
            set_scheme(browser, scheme)
            screenshot(browser, out, f"share-alerts-{width}-{scheme}.png")
            found = [v for v in axe_violations(browser) if v[1] in ("serious", "critical")] if engine else []
            check(not found, f"axe with the alerts open at {width} px ({scheme}): {found}")
    set_viewport(browser, 1280, 900)
    set_scheme(browser, "light")


def check_offline(browser, base, server, out):
    # The view is kept when the worker takes over; wait for it before the server goes.
    wait_for(lambda: browser.execute_async_script("""
        const done = arguments[arguments.length - 1];
        caches.keys().then((names) => Promise.all(names.map((n) => caches.open(n).then((c) => c.keys()))))
          .then((lists) => done(lists.flat().some((r) => r.url.endsWith("api/view.json"))));"""),
             10, "the kept view")
    server.kill()
    browser.get(base)
    wait_drawn(browser, "the page opened offline")
    wait_for(lambda: is_shown(browser, "offlineNote"), 10, "the offline note")
    note = text_of(browser, "offlineNote")
    check(re.fullmatch(r"Offline \u00b7 last updated \d\d:\d\d:\d\d", note), f"offline note {note!r}")
    check(text_of(browser, "homeScore") == "7", "the kept game's score")
    check("offline" in browser.find_element(By.TAG_NAME, "body").get_attribute("class"), "not marked offline")
    for width in (360, 1920):
        set_viewport(browser, width, 780 if width < 600 else 1080)
        screenshot(browser, out, f"share-offline-{width}.png")


def check_all(cleanup, server_exe, fixture, out):
    work = scratch(cleanup, "app")
    with open(fixture, "rb") as f:
        full = f.read()
    game = os.path.join(work, "game.xml")
    replace_file(game, full)
    server = PageServer(server_exe, game, cleanup)
    base = server.base
    check_preview(base, game, full)
    browser = start_browser(os.path.join(work, "profile"), cleanup)
    open_page(browser, base)
    check_manifest(browser, base)
    check_share(browser, base)
    script = check_bell_flow(browser, base)
    check_push(browser, base)
    look(browser, out)
    check_stop(browser, script)
    check_offline(browser, base, server, out)


if __name__ == "__main__":
    sys.exit(run_script(__doc__, check_all))
