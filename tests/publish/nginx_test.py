#!/usr/bin/env python3
"""kelvo-serve's published files and event stream through nginx with the shipped configuration.

nginx_test.py SERVE_EXE SOURCE_DIR OUT_DIR: the pages and feeds answer with the files' cache
header and an ETag; a polling client gets 304 until the game is rewritten (renamed over, then in
place), then 200 with the new score, also for two changes within one second; an event-stream
client gets the current game, then each rewrite, and the 15 s heartbeat passes unbuffered.
Exits 77 when nginx is missing.
"""
import json
import os
import re
import time

from publish_rig import (FILE_CACHE_CONTROL, EventStream, Nginx, check, get, home_score, run,
                         served_game, wait_for)


def check_files(port):
    for path, kind in (("/", "text/html"), ("/overlay", "text/html"),
                       ("/live.js", "text/javascript"), ("/api/scoreboard.json", "application/json"),
                       ("/api/scoreboard.xml", "application/xml"), ("/api/scoreboard.csv", "text/csv"),
                       ("/api/vmix.json", "application/json"), ("/api/game.json", "application/json"),
                       ("/api/pages.json", "application/json"), ("/pages.json", "application/json")):
        status, headers, body = get(port, path)
        check(status == 200, f"{path}: {status}")
        check(headers.get("content-type") == f"{kind}; charset=utf-8",
              f"{path}: {headers.get('content-type')}")
        check(headers.get("cache-control") == FILE_CACHE_CONTROL,
              f"{path}: Cache-Control {headers.get('cache-control')}")
        check(headers.get("etag"), f"{path}: no ETag")
        check(headers.get("access-control-allow-origin") == "*", f"{path}: no CORS header")
        check(body, f"{path}: empty")
    for path, method, expected in (("/api/nothing.json", "GET", 404), ("/index.html", "HEAD", 200),
                                   ("/api/scoreboard.json", "POST", 405),
                                   ("/api/events", "POST", 403)):
        status = get(port, path, method=method)[0]
        check(status == expected, f"{method} {path}: {status}, expected {expected}")


def poll_until_changed(port, etag, score, timeout=10):
    """Polls with If-None-Match: 304 while the file is unchanged, then 200 with the score.
    nginx's ETag is the file's modification time in whole seconds and its size, so the publisher
    must give a new version of the same size a later second than the one it replaces."""
    not_modified = 0

    def answered():
        nonlocal not_modified
        answer = get(port, "/api/scoreboard.json", {"If-None-Match": etag})
        not_modified += answer[0] == 304
        return answer if answer[0] != 304 else None
    try:
        status, headers, body = wait_for(answered, timeout, f"home score {score} through nginx")
    except AssertionError as failure:
        now = get(port, "/api/scoreboard.json")
        raise AssertionError(f"{failure}: still 304 for {etag}, while the file served has home "
                             f"score {home_score(now[2])} and ETag {now[1]['etag']}") from None
    check(status == 200, f"conditional GET: {status}")
    check(home_score(body) == score, f"200 with home score {home_score(body)}, not {score}")
    check(headers.get("etag") != etag, "a changed file kept its ETag")
    return headers["etag"], not_modified


def check_polling(port, game):
    status, headers, body = get(port, "/api/scoreboard.json")
    check(status == 200 and home_score(body) == 7, f"first scoreboard: {status} {body[:80]}")
    etag = headers["etag"]
    for _ in range(3):
        check(get(port, "/api/scoreboard.json", {"If-None-Match": etag})[0] == 304,
              "unchanged file not answered 304")
    for score, in_place in ((8, False), (9, True)):
        game.write(score, in_place)
        etag, not_modified = poll_until_changed(port, etag, score)
        print(f"home score {score} ({'in place' if in_place else 'renamed over'}): "
              f"{not_modified} times 304, then 200")
        check(get(port, "/api/scoreboard.json", {"If-None-Match": etag})[0] == 304,
              "the new file not answered 304 for its own ETag")


def etag_with_score(port, score):
    status, headers, body = get(port, "/api/scoreboard.json")
    return status == 200 and home_score(body) == score and headers["etag"]


def check_same_second(port, game):
    """Two rewrites of the same size within one second: the client holding the first one's
    ETag must still get the second, however the publisher spreads them over the seconds."""
    wait_for(lambda: time.time() % 1 < 0.1, 2, "the start of a second", every=0.005)
    game.write(20)
    etag = wait_for(lambda: etag_with_score(port, 20), 5, "home score 20")
    game.write(21)
    _, not_modified = poll_until_changed(port, etag, 21)
    print(f"two changes within one second: {not_modified} times 304, then 200 with the second")


def check_event_location(source_dir):
    """What a short run cannot show of the stream's proxying: buffering and caching off, a read
    time-out far over the heartbeat."""
    with open(os.path.join(source_dir, "packaging", "nginx", "kelvo.conf")) as f:
        text = f.read()
    block = re.search(r"location = /api/events \{(.*?)\n    \}", text, re.S)
    check(block, "no location = /api/events in kelvo.conf")
    directives = dict(re.findall(r"^\s*(proxy_\w+)\s+([^;]*);", block.group(1), re.M))
    for name, value in (("proxy_buffering", "off"), ("proxy_cache", "off"),
                        ("proxy_http_version", "1.1")):
        check(directives.get(name) == value, f"{name} {directives.get(name)} in /api/events")
    timeout = re.fullmatch(r"(\d+)(s|m|h)?", directives.get("proxy_read_timeout", ""))
    check(timeout and int(timeout[1]) * {"s": 1, None: 1, "m": 60, "h": 3600}[timeout[2]] >= 60,
          "proxy_read_timeout under a minute for /api/events")


def check_events(stream, game):
    check(stream.headers.get("content-type", "").startswith("text/event-stream"),
          f"event stream type {stream.headers.get('content-type')}")
    check("content-encoding" not in stream.headers, "the event stream is compressed")
    check(stream.headers.get("cache-control") != FILE_CACHE_CONTROL,
          "the event stream carries the files' cache header")
    first = stream.next_event(10)
    check(first.get("event") == "game", f"first event {first.get('event')}")
    last_id = int(first["id"])
    score = json.loads(first["data"])["scoreboard"]["HomeScore"]
    check(score == "7", f"the first event's home score {score}")
    for new_score in (30, 31):
        game.write(new_score)
        while score != str(new_score):
            event = stream.next_event(10)
            check(int(event["id"]) > last_id, f"event id {event['id']} after {last_id}")
            last_id = int(event["id"])
            score = json.loads(event["data"])["scoreboard"]["HomeScore"]
    print(f"event stream through nginx: up to id {last_id}, home score {score}")
    started = time.monotonic()
    stream.wait_for_comment(": heartbeat", 20)
    print(f"heartbeat through nginx after {time.monotonic() - started:.1f} s")


def main(serve_exe, source_dir, out_dir, cleanup):
    game, serve, publish_dir = served_game(cleanup, serve_exe, source_dir, "nginx")
    nginx = Nginx(source_dir, publish_dir, serve.port, cleanup)
    check_event_location(source_dir)
    stream = EventStream(nginx.port)
    cleanup.callback(stream.close)
    check_files(nginx.port)
    check_polling(nginx.port, game)
    check_same_second(nginx.port, game)
    check_events(stream, game)
    # Only the refusal asked for above.
    errors = [line for line in nginx.errors().splitlines()
              if "[error]" in line and "POST /api/events" not in line]
    check(not errors, f"nginx errors: {errors}")


if __name__ == "__main__":
    run(main)
