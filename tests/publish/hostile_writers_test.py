#!/usr/bin/env python3
"""No served or published game disagrees with itself, whatever way the game file is rewritten.

hostile_writers_test.py SERVE_EXE SOURCE_DIR OUT_DIR: kelvo-serve follows a game that four
writers rewrite in turn, a few hundred times each: one that truncates and writes in pieces, one
that renames a new file over it, one that overwrites it in place in pieces with pauses and cuts it
to size at the end, and one that overwrites it in place and then cuts it. Every version written has
as many home goals in its list as its line score says, and versions differ in length, so a file
overwritten in place holds for moments the head of one version and the tail of another. Meanwhile
readers take /api/game.json from kelvo-serve, game.json from the publish folder and the event
stream: every game they see must agree with itself, and every event id comes once. The truncating
writer's half-written moments must not fill the log.
"""
import http.client
import json
import os
import re
import threading
import time

from publish_rig import (EventStream, ReaderThread, Serve, check, replace_file, run, scratch,
                         wait_for)

REWRITES = 150  # per writer
PACE = 0.01  # seconds between rewrites
PIECES = 3  # the in-place and truncating writers write a version in this many pieces
PIECE_PAUSE = 0.003
READING_LIMIT = 120  # seconds a reader may run at most
_SCORE = re.compile(rb'<score vh="H".*?</score>\r\n', re.S)


class Versions:
    """The sample game with 0 to 7 home goals, each version's line score matching its list."""

    def __init__(self, sample):
        with open(sample, "rb") as f:
            template = f.read()
        self.goals = _SCORE.findall(template)
        check(len(self.goals) == 7, f"the sample has {len(self.goals)} home goals")
        first = template.index(self.goals[0])
        last = template.index(self.goals[-1]) + len(self.goals[-1])
        self.head, self.tail = template[:first], template[last:]
        for text in (b'line="2,5" score="7"', b'<lineprd prd="2" score="5"',
                     b'<lineprd prd="1" score="2"'):
            check(self.head.count(text) == 1, f"the sample's {text!r} changed")

    def version(self, number):
        home = number % 8
        first_period = sum(b'prd="1"' in goal for goal in self.goals[:home])
        second = home - first_period
        head = (self.head.replace(b'line="2,5" score="7"',
                                  b'line="%d,%d" score="%d"' % (first_period, second, home))
                .replace(b'<lineprd prd="1" score="2"', b'<lineprd prd="1" score="%d"' % first_period)
                .replace(b'<lineprd prd="2" score="5"', b'<lineprd prd="2" score="%d"' % second))
        return head + b"".join(self.goals[:home]) + self.tail


def in_pieces(f, data):
    step = len(data) // PIECES + 1
    for at in range(0, len(data), step):
        f.write(data[at:at + step])
        f.flush()
        time.sleep(PIECE_PAUSE)


def truncating(path, data):
    with open(path, "wb") as f:
        in_pieces(f, data)


def in_place_with_pauses(path, data):
    with open(path, "r+b") as f:
        in_pieces(f, data)
        f.truncate(len(data))


def in_place_then_cut(path, data):
    with open(path, "r+b") as f:
        f.write(data)
        f.flush()
        time.sleep(PIECE_PAUSE)
        f.truncate(len(data))


WRITERS = (("truncating", truncating), ("renaming", replace_file),
           ("in place with pauses", in_place_with_pauses), ("in place, then cut", in_place_then_cut))


def disagreement(game_json):
    """Why a game.json document disagrees with itself, or None."""
    game = json.loads(game_json)
    home = next(team for team in game["teams"] if team["side"] == "H")
    listed = sum(goal["team"] == "H" and goal["type"] != "SO" for goal in game["goals"])
    score = home["periods"]["goals"][0]
    return None if score == listed else f"home score {score} with {listed} goals listed"


class Reader(ReaderThread):
    """Reads a game.json document a round."""

    def __init__(self, where, read):
        super().__init__(where, read, READING_LIMIT)

    def read_round(self):
        try:
            data = self.read()
        except (OSError, http.client.HTTPException, ValueError):
            return  # between a rename and the next file, or a server answer cut short
        if data is None:
            return
        self.reads += 1
        problem = disagreement(data)
        if problem:
            self.problems.append(problem)


def served(port, route="/api/game.json"):
    def read():
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        try:
            connection.request("GET", route)
            response = connection.getresponse()
            body = response.read()
            return body if response.status == 200 else None
        finally:
            connection.close()
    return read


def published(folder):
    def read():
        with open(os.path.join(folder, "game.json"), "rb") as f:
            return f.read()
    return read


def event_ids(stream, stopping, ids):
    while not stopping.is_set():
        try:
            ids.append(stream.next_event(1)["id"])
        except AssertionError:
            continue
        except OSError:
            return


def main(serve_exe, source_dir, out_dir, cleanup):
    work = scratch(cleanup, "writers")
    versions = Versions(os.path.join(source_dir, "samples", "sogame.xml"))
    game = os.path.join(work, "game.xml")
    replace_file(game, versions.version(7))
    publish_dir = os.path.join(work, "publish")
    serve = Serve(serve_exe, ["--publish", publish_dir, game], cleanup)
    wait_for(lambda: os.path.exists(os.path.join(publish_dir, "game.json")), 15, "game.json")
    readers = [Reader("served", served(serve.port)), Reader("published", published(publish_dir))]
    stream = EventStream(serve.port)
    cleanup.callback(stream.close)
    stopping = threading.Event()
    ids = []
    listener = threading.Thread(target=event_ids, args=(stream, stopping, ids), daemon=True)
    for thread in (*readers, listener):
        thread.start()
    cleanup.callback(stopping.set)
    noisy = 0
    for name, write in WRITERS:
        started = time.monotonic()
        before = sum("could not load" in line for line in serve.lines())
        for i in range(REWRITES):
            write(game, versions.version(i))
            time.sleep(PACE)
        write(game, versions.version(REWRITES))
        time.sleep(1.5)  # the last version settles and is shown
        logged = sum("could not load" in line for line in serve.lines()) - before
        print(f"{name}: {REWRITES} rewrites in {time.monotonic() - started:.1f} s, "
              f"{logged} failed loads logged")
        if name == "truncating":
            noisy = logged
    for reader in readers:
        reader.stop()
    stopping.set()
    listener.join(5)
    for reader in readers:
        print(f"{reader.where}: {reader.reads} games read, {len(reader.problems)} disagreeing")
        check(reader.reads > 100, f"{reader.where}: only {reader.reads} reads")
        check(not reader.problems, f"{reader.where}: {reader.problems[:5]}")
    print(f"event stream: {len(ids)} events")
    check(len(ids) == len(set(ids)), f"an event id came twice: {sorted(ids)}")
    check(noisy <= 2, f"the truncating writer's moments logged {noisy} times")


if __name__ == "__main__":
    run(main)
