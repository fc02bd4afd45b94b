#!/usr/bin/env python3
"""One kelvo-serve following a folder of games, its published wall behind nginx with the shipped
kelvo-games.conf.

games_nginx_test.py SERVE_EXE SOURCE_DIR OUT_DIR: the wall, the list and every game's page, overlay
and feeds answer at kelvo-serve's own addresses; a goal in one game file reaches that game's
published feed and the list; the wall's and a game's event streams pass through unbuffered.
Exits 77 when nginx is missing.
"""
import json
import os

from publish_rig import (EventStream, GameFile, Nginx, Serve, check, free_port, get, home_score,
                         run, scratch, shipped_config, wait_for)


def listed_scores(port):
    status, _, body = get(port, "/api/games.json")
    if status != 200:
        return None
    return {game["id"]: game["home"]["score"] for game in json.loads(body)["games"]}


def check_addresses(port, ids):
    for path, kind in [("/", "text/html"), ("/api/games.json", "application/json")] + [
            (f"/g/{id}/{page}", kind) for id in ids
            for page, kind in (("", "text/html"), ("overlay", "text/html"),
                               ("live.css", "text/css"), ("api/scoreboard.json", "application/json"),
                               ("api/view.json", "application/json"),
                               ("api/page/summary.json", "application/json"))]:
        status, headers, body = get(port, path)
        check(status == 200, f"{path}: {status}")
        check(headers.get("content-type") == f"{kind}; charset=utf-8",
              f"{path}: {headers.get('content-type')}")
        check(body, f"{path}: empty")
    status, headers, _ = get(port, f"/g/{ids[0]}?delay=0")
    check(status == 301 and headers.get("location", "").endswith(f"/g/{ids[0]}/?delay=0"),
          f"/g/{ids[0]}: {status} {headers.get('location')}")
    check(get(port, "/g/nothing/api/scoreboard.json")[0] == 404, "an unknown game answers")


def main(serve_exe, source_dir, out_dir, cleanup):
    work = scratch(cleanup, "games-nginx")
    folder = os.path.join(work, "games")
    os.makedirs(folder)
    sample = os.path.join(source_dir, "samples", "sogame.xml")
    games = {id: GameFile(sample, os.path.join(folder, id + ".xml")) for id in ("north", "south")}
    for game in games.values():
        game.write()
    publish_dir = os.path.join(work, "publish")
    serve = Serve(serve_exe, ["--publish", publish_dir, "--games", folder], cleanup)
    wait_for(lambda: os.path.exists(os.path.join(publish_dir, "g", "south", "view.json")), 15,
             "the published games")
    port = free_port()
    nginx = Nginx(source_dir, publish_dir, serve.port, cleanup, port=port,
                  config=shipped_config(source_dir, port, publish_dir, serve.port,
                                        "kelvo-games.conf"))
    check_addresses(nginx.port, sorted(games))

    wall = EventStream(nginx.port)
    cleanup.callback(wall.close)
    stream = EventStream(nginx.port, "/g/south/api/events?view")
    cleanup.callback(stream.close)
    seen = {json.loads(wall.next_event(10)["data"])["id"] for _ in games}
    check(seen == set(games), f"the wall's first events name {seen}")
    check(stream.next_event(10).get("event") == "view", "a game's stream through nginx")

    games["south"].write(9)
    event = json.loads(wall.next_event(10)["data"])
    check(event["id"] == "south" and event["home"]["score"] == "9", f"wall event {event}")
    wait_for(lambda: listed_scores(nginx.port) == {"north": "7", "south": "9"}, 10,
             "the published list with the goal")
    wait_for(lambda: home_score(get(nginx.port, "/g/south/api/scoreboard.json")[2]) == 9, 10,
             "the goal in the game's published feed")
    check(home_score(get(nginx.port, "/g/north/api/scoreboard.json")[2]) == 7,
          "the other game changed")
    errors = [line for line in nginx.errors().splitlines() if "[error]" in line]
    check(not errors, f"nginx errors: {errors}")
    print("wall, games and their streams through nginx")


if __name__ == "__main__":
    run(main)
