#!/usr/bin/env python3
"""No reader of the published files ever sees half a file.

torn_reads_test.py SERVE_EXE SOURCE_DIR OUT_DIR: while the game is rewritten 300 times, each
time with another home score so that every feed changes, one reader reads every published file
from the folder and another through nginx, each in a tight loop; every read must be a whole
document. Prints how many reads were checked and how many versions they saw. Exits 77 when nginx
is missing.
"""
import http.client
import json
import os
import time

from publish_rig import (PUBLISHED, Nginx, ReaderThread, check, incomplete, run, served_game,
                         wait_for_published)

REWRITES = 300
# Seconds between rewrites: the publisher replaces a file at most once a second, so the run takes
# long enough for several versions, and kelvo-serve still misses many rewrites.
PACE = 0.03
# Each version's home score disagrees with the sample's list of goals, and such a game is shown
# only once its file has stayed unchanged for a second: every so often the writer waits that long.
SETTLE_EVERY = 20
SETTLE = 1.3
FIRST_SCORE = 100  # three digits throughout: every version of a feed has the same size
READING_LIMIT = 90  # seconds a reader may run at most


def route_of(name):
    if name == "index.html":
        return "/"
    if name == "overlay.html":
        return "/overlay"
    if name.startswith("page-"):
        return "/api/page/" + name[len("page-"):]
    return f"/api/{name}" if name.rsplit(".", 1)[1] in ("json", "xml", "csv") else f"/{name}"


class Reader(ReaderThread):
    """Reads every published file a round, keeping the home scores it saw."""

    def __init__(self, where, read):
        super().__init__(where, read, READING_LIMIT)
        self.scores = set()

    def run(self):
        try:
            super().run()
        except Exception as error:  # a reader that dies fails the test below
            self.problems.append(f"{type(error).__name__}: {error}")

    def read_round(self):
        for name in PUBLISHED:
            data = self.read(name)
            self.reads += 1
            problem = incomplete(name, data)
            if problem:
                self.problems.append(problem)
            elif name == "scoreboard.json":
                self.scores.add(json.loads(data)["HomeScore"])


def disk_reader(publish_dir):
    def read(name):
        with open(os.path.join(publish_dir, name), "rb") as f:
            return f.read()
    return Reader("folder", read)


def nginx_reader(port):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)

    def read(name):
        connection.request("GET", route_of(name))
        response = connection.getresponse()
        body = response.read()
        check(response.status == 200, f"{name}: {response.status}")
        return body
    return Reader("nginx", read)


def main(serve_exe, source_dir, out_dir, cleanup):
    game, serve, publish_dir = served_game(cleanup, serve_exe, source_dir, "torn")
    nginx = Nginx(source_dir, publish_dir, serve.port, cleanup)
    readers = [disk_reader(publish_dir), nginx_reader(nginx.port)]
    for reader in readers:
        reader.start()
        cleanup.callback(reader.stopping.set)
    started = time.monotonic()
    for i in range(REWRITES):
        game.write(FIRST_SCORE + i)
        time.sleep(SETTLE if i % SETTLE_EVERY == SETTLE_EVERY - 1 else PACE)
    wait_for_published(publish_dir, FIRST_SCORE + REWRITES - 1, timeout=30)
    took = time.monotonic() - started
    for reader in readers:
        reader.stop()
        check(not reader.is_alive(), f"the {reader.where} reader did not stop")
    reloads = sum("loaded (snapshot" in line for line in serve.lines())
    print(f"{REWRITES} rewrites in {took:.1f} s, {reloads} reloads logged by kelvo-serve")
    for reader in readers:
        print(f"{reader.where}: {reader.reads} reads checked, {len(reader.scores)} versions seen")
        check(not reader.problems, f"{reader.where}: {reader.problems[:5]}")
        check(len(reader.scores) >= 5, f"{reader.where} saw only {len(reader.scores)} versions")


if __name__ == "__main__":
    run(main)
