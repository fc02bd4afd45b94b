#!/usr/bin/env python3
"""No answer ever mixes two versions of a game file overwritten in place.

in_place_writer_test.py SERVE_EXE SOURCE_DIR OUT_DIR: kelvo-serve follows a game that a writer
overwrites in place a few hundred times, in pieces with pauses of up to 40 ms, cutting it to size
at the end. Every version has the same length, so after any piece the file holds the head of the
new version and the tail of the old one as a well-formed game whose own figures agree: only the
version number, in the line score, the list of goals, the GOAL plays and the last play, tells the
two apart. Meanwhile readers take the scoreboard and game.json from kelvo-serve and from the
publish folder: every answer must come from one version, and the last version must be shown.
"""
import http.client
import json
import multiprocessing
import os
import random
import re
import time

from hostile_writers_test import Versions as ScoredVersions
from hostile_writers_test import served
from publish_rig import ReaderThread, Serve, check, replace_file, run, scratch, wait_for

REWRITES = 200
PIECES = 4
LONGEST_PAUSE = 0.04  # seconds between two pieces of one version, at most
# Kelvo promises nothing for a writer that stops mid-file longer than it waits for a file
# rewritten in place to settle (150 ms): a busy machine may starve the writer that long. A mix
# of two versions is excused only when the writer itself measured such a stop in the newer one.
STALL = 0.14
# Every so often the writer rests between versions, so that versions are shown while it writes.
REST_EVERY = 25
REST = 0.4
READING_LIMIT = 100  # seconds a reader may run at most
WRITING_LIMIT = 90  # seconds the writer may take at most
_VERSION = re.compile(r"END VERSION (\d+)")
_GOAL_PLAY = b'action="GOAL" text="GOAL by'
_SHOT_PLAY = b'action="SHOT" text="SHOT by'


class Versions(ScoredVersions):
    """The sample game with 0 to 7 home goals, each version's line score, list of goals and GOAL
    plays agreeing, its number in its last play, all versions of one length."""

    def __init__(self, sample):
        super().__init__(sample)
        self.listed = len(b"".join(self.goals))
        check(self.tail.count(b'text="End of game."') == 1, "the sample's last play changed")
        check(self.tail.count(_GOAL_PLAY) == 7, "the sample's GOAL plays changed")

    def version(self, number):
        home = number % 8
        scored = super().version(number)
        head = scored[:len(scored) - len(self.tail)]
        padding = b" " * (self.listed - len(b"".join(self.goals[:home])))
        # The home goals beyond this version's score are shots: the same length as goals.
        parts = self.tail.split(_GOAL_PLAY)
        tail = b"".join(part + (_GOAL_PLAY if i < home else _SHOT_PLAY)
                        for i, part in enumerate(parts[:-1])) + parts[-1]
        tail = tail.replace(b'text="End of game."', b'text="END VERSION %04d"' % number)
        return head + padding + tail


class Mix:
    """An answer whose parts come from more than one version: the tail's and, being written over
    it, the next one."""

    def __init__(self, version, found):
        self.version = version
        self.found = found

    def __repr__(self):
        return f"version {self.version} with home score, goals, GOAL plays {self.found}"


def mixed(version, home_score, home_goals, goal_plays):
    """How one answer's parts come from more than one version, or None."""
    expected = version % 8
    found = (home_score, home_goals, goal_plays)
    if any(value is not None and value != expected for value in found):
        return Mix(version, found)
    return None


def scoreboard_problem(data):
    board = json.loads(data)
    match = _VERSION.search(board["LastPlay"])
    if not match:
        return f"no version in the last play {board['LastPlay']!r}"
    return mixed(int(match[1]), int(board["HomeScore"]), None, None)


def game_problem(data):
    game = json.loads(data)
    home = next(team for team in game["teams"] if team["side"] == "H")
    plays = [play for period in game["plays"] for play in period["plays"]]
    match = _VERSION.search(plays[-1]["text"] if plays else "")
    if not match:
        return f"no version in the last play {plays[-1:]!r}"
    listed = sum(goal["team"] == "H" for goal in game["goals"])
    goal_plays = sum(play["team"] == "H" and play["highlight"] for play in plays)
    return mixed(int(match[1]), home["periods"]["goals"][0], listed, goal_plays)


class Reader(ReaderThread):
    """Reads one document a round and keeps the versions it saw."""

    def __init__(self, where, read, problem):
        super().__init__(where, read, READING_LIMIT)
        self.problem = problem
        self.versions = set()

    def read_round(self):
        try:
            data = self.read()
        except (OSError, http.client.HTTPException, ValueError):
            return  # a server answer cut short: not a game
        if data is None:
            return
        self.reads += 1
        found = self.problem(data)
        if found:
            self.problems.append(found)
        else:
            self.versions.add(int(_VERSION.search(data.decode())[1]))


def published(folder, name):
    def read():
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()
    return read


def in_place_in_pieces(path, data, pauses):
    """Writes one version over the last in pieces; returns the longest time the file stayed
    half-written, as the writer measured it."""
    longest = 0.0
    with open(path, "r+b") as f:
        step = len(data) // PIECES + 1
        written = None
        for at in range(0, len(data), step):
            if written is not None:
                longest = max(longest, time.monotonic() - written)
            f.write(data[at:at + step])
            f.flush()
            written = time.monotonic()
            if at + step < len(data):
                time.sleep(pauses.uniform(0, LONGEST_PAUSE))
        f.truncate(len(data))
    return longest


def write_all(game, versions, results):
    pauses = random.Random(33)
    started = time.monotonic()
    stalled = []
    for number in range(1, REWRITES + 1):
        if in_place_in_pieces(game, versions.version(number), pauses) > STALL:
            stalled.append(number)
        if number % REST_EVERY == 0:
            time.sleep(REST)
    results.put((stalled, time.monotonic() - started))


class Writer:
    """Writes every version in a process of its own, started before the readers' threads, so
    that they do not hold it up."""

    def __init__(self, game, versions):
        context = multiprocessing.get_context("fork")
        self.results = context.Queue()
        self.process = context.Process(target=write_all, args=(game, versions, self.results))
        self.process.start()

    def finish(self):
        """The versions left half-written too long, and the time the writing took."""
        try:
            stalled, took = self.results.get(timeout=WRITING_LIMIT)
        finally:
            self.process.join(5)
            if self.process.is_alive():
                self.process.kill()
                self.process.join()
        return set(stalled), took


def main(serve_exe, source_dir, out_dir, cleanup):
    work = scratch(cleanup, "in-place")
    versions = Versions(os.path.join(source_dir, "samples", "sogame.xml"))
    check(len({len(versions.version(n)) for n in range(8)}) == 1, "versions differ in length")
    game = os.path.join(work, "game.xml")
    replace_file(game, versions.version(0))
    publish_dir = os.path.join(work, "publish")
    serve = Serve(serve_exe, ["--publish", publish_dir, game], cleanup)
    wait_for(lambda: os.path.exists(os.path.join(publish_dir, "game.json")), 15, "game.json")
    readers = [Reader("served scoreboard", served(serve.port, "/api/scoreboard.json"),
                      scoreboard_problem),
               Reader("served game.json", served(serve.port, "/api/game.json"), game_problem),
               Reader("published scoreboard", published(publish_dir, "scoreboard.json"),
                      scoreboard_problem),
               Reader("published game.json", published(publish_dir, "game.json"), game_problem)]
    writer = Writer(game, versions)
    for reader in readers:
        reader.start()
    stalled, took = writer.finish()
    print(f"{REWRITES} rewrites in place in {took:.1f} s; "
          f"the writer stalled mid-file in versions {sorted(stalled)}")
    check(len(stalled) < REWRITES // 10, "the writer was starved too often to tell anything")
    last = versions.version(REWRITES)
    for reader in readers:
        wait_for(lambda: REWRITES in reader.versions, 10, f"{reader.where}: the last version")
        reader.stop()
    for reader in readers:
        excused = [mix for mix in reader.problems
                   if isinstance(mix, Mix) and mix.version + 1 in stalled]
        reader.problems = [mix for mix in reader.problems if mix not in excused]
        print(f"{reader.where}: {reader.reads} answers, {len(reader.versions)} versions, "
              f"{len(reader.problems)} mixed, {len(excused)} mixed while the writer stalled")
        check(reader.reads > 100, f"{reader.where}: only {reader.reads} answers")
        check(len(reader.versions) > 3, f"{reader.where}: only versions {reader.versions}")
        check(not reader.problems, f"{reader.where}: {reader.problems[:5]}")
    check(len(last) == len(versions.version(0)), "the last version's length")


if __name__ == "__main__":
    run(main)
