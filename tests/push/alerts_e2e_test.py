#!/usr/bin/env python3
"""Goal alerts end to end: kelvo-serve and a push-service stand-in on 127.0.0.1 over HTTPS.

alerts_e2e_test.py SERVE_EXE SOURCE_DIR: fans subscribe to the one game (teams and kinds of their
choosing); a rewrite adding a home goal reaches each matching subscription once (a 429 is tried
again, a 410 removes the row) and no other; each message carries a valid VAPID header and decrypts
to the alert; after a restart the rows and the key are kept and the final reaches whoever asked.
Without the test's loopback setting the sender refuses the stand-in, and bad JSON, a huge body,
10,000 subscriptions from one address and endpoints into the server's own network are refused
with clear answers, storing nothing. A wall's game takes subscriptions under /g/<id>/.
Exits 77 when python3-cryptography is missing.
"""
import base64
import http.client
import json
import os
import shutil
import sqlite3
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "publish"))
from alerts_game import Game  # noqa: E402
from publish_rig import Serve, Skip, check, outcome, scratch, wait_for  # noqa: E402

try:
    from push_standin import StandIn  # noqa: E402
except ImportError as missing:
    StandIn = None
    MISSING = str(missing)

SUBJECT = "mailto:alerts@example.net"
PAGE = "https://kelvo.example/live/"
def request(port, method, path, body=None, headers=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        return response.status, response.getheader("Content-Type"), response.read()
    finally:
        connection.close()


def subscribe(port, endpoint, keys, teams, kinds, prefix=""):
    body = json.dumps({"endpoint": endpoint, "keys": keys, "teams": teams, "kinds": kinds})
    status, kind, answer = request(port, "POST", prefix + "/api/push/subscriptions", body,
                                   {"Content-Type": "application/json", "Referer": PAGE})
    check(kind.startswith("application/json"), f"answered {kind}")
    return status, json.loads(answer)


def rows(state):
    with sqlite3.connect(os.path.join(state, "subscriptions.sqlite")) as db:
        return {endpoint: (game, teams, kinds, page) for endpoint, game, teams, kinds, page
                in db.execute("SELECT endpoint, game, teams, kinds, page FROM subscriptions")}


def start(serve_exe, cleanup, state, standin, game, loopback=True, more=()):
    args = ["--vapid-subject", SUBJECT, "--state-dir", state, "--push-ca-file", standin.cert, *more]
    if loopback:
        args.append("--push-allow-loopback")
    serve = Serve(serve_exe, [*args, game], cleanup)
    # Moments are changes from one load to the next: the first load must be in before a rewrite.
    wait_for(lambda: any(" loaded (snapshot " in line for line in serve.lines()), 15, "the first load")
    return serve


def alert_line(serve, start, title):
    """The log line of the alert titled so, after the first start lines."""
    return wait_for(lambda: next((line for line in serve.lines()[start:] if title in line), None),
                    20, f"the log line of {title}")


def public_key(port, prefix=""):
    status, kind, body = request(port, "GET", prefix + "/api/push/key")
    check(status == 200 and kind.startswith("application/json"), f"key: {status} {kind}")
    key = json.loads(body)["publicKey"]
    point = base64.urlsafe_b64decode(key + "=" * (-len(key) % 4))
    check(len(point) == 65 and point[0] == 4, f"the key is no uncompressed P-256 point: {key}")
    return key


def check_goal(standin, receivers, serve, first_line):
    title = "GOAL \u00b7 Hollin Larks 8\u20130"
    line = alert_line(serve, first_line, title)
    check(line.endswith(": 2 sent, 0 failed, 1 removed"), f"the goal's log line: {line}")
    home, busy, gone, visitor, final = receivers
    for receiver in (home, busy):
        check(len(receiver.messages) == 1, f"{receiver.name} got {receiver.messages}")
        alert = json.loads(receiver.messages[0])
        check(alert["title"] == title and alert["body"].startswith("Ann Lee "), f"the alert {alert}")
        check(alert["tag"] == "game" and alert["url"] == PAGE, f"tag and url {alert}")
        headers = receiver.requests[-1][1]
        check(headers["Urgency"] == "high" and headers["Topic"] == "kelvo-game", f"headers {headers}")
        check(headers["Content-Encoding"] == "aes128gcm", f"coding {headers}")
        check(0 < int(headers["TTL"]) <= 300, f"TTL {headers['TTL']}")
    check([status for status, _ in busy.requests] == [429, 201], f"busy: {busy.requests}")
    check([status for status, _ in gone.requests] == [410], f"gone: {gone.requests}")
    check(not visitor.requests and not final.requests, "a goal reached who did not ask for it")


def first_runs(serve_exe, source_dir, folder, cleanup, standin):
    state = os.path.join(folder, "state")
    game = Game(source_dir, folder)
    serve = start(serve_exe, cleanup, state, standin, game.path)
    key = public_key(serve.port)
    check(oct(os.stat(os.path.join(state, "vapid-key.pem")).st_mode & 0o777) == "0o600", "key mode")
    receivers = [standin.add("home"), standin.add("busy", "busy"), standin.add("gone", "gone"),
                 standin.add("visitor"), standin.add("final")]
    choices = [(["H"], ["goal"]), (["H", "V"], ["goal", "final"]), (["H"], ["goal", "start"]),
               (["V"], ["goal"]), (["H", "V"], ["final"])]
    for receiver, (teams, kinds) in zip(receivers, choices):
        status, answer = subscribe(serve.port, standin.endpoint(receiver.name), receiver.keys(), teams, kinds)
        check(status == 201 and answer == {"subscribed": True}, f"{receiver.name}: {status} {answer}")
    status, _ = subscribe(serve.port, standin.endpoint("home"), receivers[0].keys(), ["H"], ["goal"])
    check(status == 200, f"the same subscription again: {status}")
    check(len(rows(state)) == 5, f"rows {rows(state)}")
    first_line = len(serve.lines())
    game.score_eighth()
    check_goal(standin, receivers, serve, first_line)
    check(standin.endpoint("gone") not in rows(state), "the 410 row stayed")
    check(serve.stop() == 0, "kelvo-serve's exit")

    serve = start(serve_exe, cleanup, state, standin, game.path)
    check(public_key(serve.port) == key, "a restart made a new key")
    check(len(rows(state)) == 4, f"rows after the restart {rows(state)}")
    first_line = len(serve.lines())
    game.score_eighth(final=True)
    line = alert_line(serve, first_line, "FULL TIME \u00b7 Riverbend Otters 0\u20138 Hollin Larks")
    check(line.endswith(": 2 sent, 0 failed, 0 removed"), f"the final's log line: {line}")
    for receiver in (receivers[1], receivers[4]):
        check(len(receiver.messages) in (1, 2) and "FULL TIME" in receiver.messages[-1],
              f"{receiver.name}: {receiver.messages}")
    check(not receivers[3].requests and len(receivers[0].messages) == 1, "the final went astray")
    check(not standin.problems, f"the stand-in found {standin.problems}")
    check(serve.stop() == 0, "kelvo-serve's exit")
    return state, game


def check_refusals(serve_exe, cleanup, state, standin, game):
    """Without the test's setting: the stand-in is refused when sending and when subscribing."""
    serve = start(serve_exe, cleanup, state, standin, game.path, loopback=False)
    before = rows(state)
    sent = standin.count
    first_line = len(serve.lines())
    loaded = len([line for line in serve.lines() if " loaded (snapshot " in line])
    game.file.write()  # back to 7-0 and running: a correction, no alert
    wait_for(lambda: len([line for line in serve.lines() if " loaded (snapshot " in line]) > loaded,
             10, "the game back at 7-0")
    game.score_eighth()
    line = alert_line(serve, first_line, "GOAL \u00b7 Hollin Larks 8\u20130")
    check(line.endswith(": 0 sent, 2 failed, 0 removed"), f"refused at sending: {line}")
    check(standin.count == sent, "the sender reached the loopback address")
    keys = standin.receivers["home"].keys()
    refused = {
        "https://127.0.0.1/p/x": "not an address",
        "https://10.1.2.3/p/x": "not an address",
        "https://[::1]/p/x": "not an address",
        "https://93.184.216.34/p/x": "not an address",
        "http://push.example.net/p/x": "https://",
        "https://localhost/p/x": "this machine",
        standin.endpoint("new"): "not an address",
    }
    for endpoint, reason in refused.items():
        status, answer = subscribe(serve.port, endpoint, keys, ["H"], ["goal"])
        check(status == 422 and reason in answer.get("error", ""), f"{endpoint}: {status} {answer}")
    for body, status_wanted in (("{not json", 400), ('{"endpoint":"https://push.example.net/a"}', 400),
                                ("x" * 5_000, 413)):
        status, kind, answer = request(serve.port, "POST", "/api/push/subscriptions", body)
        check(status == status_wanted and "error" in json.loads(answer), f"{body[:20]}: {status} {answer}")
    try:  # a huge body is refused at its header; the server may close before all of it is sent
        status = request(serve.port, "POST", "/api/push/subscriptions", "x" * 10_000_000)[0]
    except ConnectionError:
        status = 413
    check(status == 413, f"a huge body: {status}")
    check(rows(state) == before, "a refused subscription was stored")
    return serve


def check_flood(serve, state, prefix):
    """10,000 subscriptions from one address: a few are kept, the rest answered 429."""
    before = len(rows(state))
    connection = http.client.HTTPConnection("127.0.0.1", serve.port, timeout=10)
    statuses = {}
    began = time.monotonic()
    keys = {"p256dh": "BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4",
            "auth": "BTBZMqHH6r4Tts7J_aSIgg"}
    for n in range(10_000):
        body = json.dumps({"endpoint": f"https://push.example.net/flood/{n}", "keys": keys,
                           "teams": ["H"], "kinds": ["goal"]})
        connection.request("POST", prefix + "/api/push/subscriptions", body)
        response = connection.getresponse()
        response.read()
        statuses[response.status] = statuses.get(response.status, 0) + 1
    connection.close()
    kept = len(rows(state)) - before
    # Ten at once, then one more every 6 s while the flood lasts.
    allowed = 10 + (time.monotonic() - began) / 6 + 1
    check(statuses.get(201, 0) == kept and 1 <= kept <= allowed, f"flood kept {kept}: {statuses}")
    check(statuses.get(429, 0) == 10_000 - kept, f"flood answers {statuses}")


def check_wall(serve_exe, source_dir, folder, cleanup, standin):
    """A wall's game takes subscriptions under /g/<id>/; the wall itself has none."""
    games = os.path.join(folder, "games")
    os.makedirs(games)
    Game(source_dir, games, "cup-final.xml")
    shutil.copyfile(os.path.join(source_dir, "tests", "data", "four_quarters.xml"),
                    os.path.join(games, "hockey.xml"))
    state = os.path.join(folder, "wall-state")
    serve = Serve(serve_exe, ["--vapid-subject", SUBJECT, "--state-dir", state, "--push-allow-loopback",
                              "--games", games], cleanup)
    receiver = standin.add("wall")
    wait_for(lambda: request(serve.port, "GET", "/g/cup-final/api/push/key")[0] == 200, 10, "the game")
    status, _ = subscribe(serve.port, standin.endpoint("wall"), receiver.keys(), ["H"], ["goal"],
                          "/g/cup-final")
    check(status == 201, f"the wall game's subscription: {status}")
    check(rows(state)[standin.endpoint("wall")][0] == "cup-final", f"rows {rows(state)}")
    check(request(serve.port, "GET", "/api/push/key")[0] == 404, "the wall has no key route")
    check_flood(serve, state, "/g/cup-final")
    check(serve.stop() == 0, "kelvo-serve's exit")


def main(serve_exe, source_dir, cleanup):
    if StandIn is None:
        raise Skip(f"python3-cryptography is missing: {MISSING}")
    folder = scratch(cleanup, "alerts")
    standin = StandIn(folder)
    cleanup.callback(standin.stop)
    state, game = first_runs(serve_exe, source_dir, folder, cleanup, standin)
    serve = check_refusals(serve_exe, cleanup, state, standin, game)
    check(serve.stop() == 0, "kelvo-serve's exit")
    check_wall(serve_exe, source_dir, folder, cleanup, standin)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: alerts_e2e_test.py SERVE_EXE SOURCE_DIR")
        sys.exit(2)
    sys.exit(outcome(lambda cleanup: main(sys.argv[1], os.path.abspath(sys.argv[2]), cleanup)))
