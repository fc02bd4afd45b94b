#!/usr/bin/env python3
"""Time from the end of a game file's write to kelvo-serve's scoreboard, for each way of writing.

    bench/writer-latency.py [KELVO_SERVE | BUILD_DIR]   default: build-rel-serve (configured
                                                        Release, kelvo-serve built there)

kelvo-serve follows the sample game while it is rewritten REWRITES times by each writer: written
beside it and renamed over it, truncated and written at once, and overwritten in place in PIECES
pieces with PAUSE between them, then cut. A version rewritten in place is shown only once its file
has stayed unchanged for the settle time, so those writers pay it; the renaming one should not.
For each rewrite it measures, from the writer's last step (the rename, the last byte or the cut),
the moment /api/scoreboard.json names the new version, polled over HTTP every millisecond. Prints
the median and the maximum per writer, and what each adds to the renaming writer's median.
"""
import contextlib
import http.client
import json
import os
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
from in_place_writer_test import Versions  # noqa: E402
from publish_rig import Serve, replace_file, wait_for  # noqa: E402
import release_build  # noqa: E402

REWRITES = 20
PIECES = 4
PAUSE = 0.01  # seconds between two pieces of the in-place writer
REST = 1.2  # seconds between rewrites: each version is shown before the next comes
LIMIT = 10  # seconds a version may take at most


def renamed(path, data):
    replace_file(path, data)
    return time.monotonic()


def truncated(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return time.monotonic()


def in_place_in_pieces(path, data):
    with open(path, "r+b") as f:
        step = len(data) // PIECES + 1
        for at in range(0, len(data), step):
            if at:
                time.sleep(PAUSE)
            f.write(data[at:at + step])
            f.flush()
        f.truncate(len(data))
    return time.monotonic()


WRITERS = (("renamed into place", renamed), ("truncated and written", truncated),
           (f"in place in {PIECES} pieces", in_place_in_pieces))


def shown_version(port):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=5)
    try:
        connection.request("GET", "/api/scoreboard.json")
        response = connection.getresponse()
        body = response.read()
        if response.status != 200:
            return None
        last = json.loads(body)["LastPlay"]
        return int(last.rsplit("END VERSION ", 1)[1]) if "END VERSION " in last else None
    finally:
        connection.close()


def latency(port, number, since):
    deadline = since + LIMIT
    while time.monotonic() < deadline:
        if shown_version(port) == number:
            return time.monotonic() - since
        time.sleep(0.001)
    sys.exit(f"version {number} not shown within {LIMIT} s")


def serve_exe(argument):
    if os.path.isfile(argument):
        return os.path.abspath(argument)
    build_dir = os.path.abspath(argument)
    release_build.build(build_dir, "kelvo-serve", bench=False)
    return os.path.join(build_dir, "kelvo-serve")


def main():
    exe = serve_exe(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-rel-serve"))
    versions = Versions(os.path.join(ROOT, "samples", "sogame.xml"))
    with tempfile.TemporaryDirectory() as work, contextlib.ExitStack() as cleanup:
        path = os.path.join(work, "game.xml")
        replace_file(path, versions.version(0))
        serve = Serve(exe, [path], cleanup)
        wait_for(lambda: shown_version(serve.port) == 0, 30, "the first version")
        number = 0
        medians = {}
        for name, write in WRITERS:
            times = []
            for _ in range(REWRITES):
                number += 1
                times.append(latency(serve.port, number, write(path, versions.version(number))))
                time.sleep(REST)
            medians[name] = statistics.median(times)
            print(f"{name:24s}: median {medians[name] * 1000:6.1f} ms, "
                  f"max {max(times) * 1000:6.1f} ms over {len(times)} rewrites")
        base = medians[WRITERS[0][0]]
        for name, median in list(medians.items())[1:]:
            print(f"{name:24s}: adds {(median - base) * 1000:6.1f} ms to the renaming writer")
        serve.stop()


if __name__ == "__main__":
    main()
