#!/usr/bin/env python3
"""kelvo-serve following a folder of 3,000 games and publishing them.

many_games_test.py SERVE_EXE SOURCE_DIR OUT_DIR: while it opens the games a few at a time it
answers SIGTERM (status 0, well within the bound; on a loaded machine it may have opened them
all by then) and holds a bounded number of threads, not one
for each game; the games it opened are published, each in its folder.
"""
import os
import signal
import time

from publish_rig import Serve, check, run, scratch, wait_for

GAMES = 3000
# The program's own threads (main, signals, web server, publishers) and the libraries' few.
MOST_THREADS = 16
# Generous: the point is that it ends, however loaded the machine; the report gives the time.
STOP_BOUND_S = 30


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def main(serve_exe, source_dir, out_dir, cleanup):
    work = scratch(cleanup, "many-games")
    folder = os.path.join(work, "games")
    os.makedirs(folder)
    sample = os.path.join(source_dir, "tests", "data", "four_quarters.xml")
    # Links to one file: thousands of games cost no disk.
    for n in range(GAMES):
        os.link(sample, os.path.join(folder, f"game-{n:04}.xml"))
    publish_dir = os.path.join(work, "publish")
    serve = Serve(serve_exe, ["--publish", publish_dir, "--max-games", str(GAMES + 1),
                              "--games", folder], cleanup)
    pid = serve.process.pid
    wait_for(lambda: os.path.exists(os.path.join(publish_dir, "g", "game-0000", "view.json")), 30,
             "the first game published")
    most = 0
    for _ in range(10):
        most = max(most, threads(pid))
        time.sleep(0.2)
    followed = sum(line.startswith("kelvo-serve: following ") for line in serve.lines())
    print(f"{followed} games followed so far, at most {most} threads")
    check(most <= MOST_THREADS, f"{most} threads while following {followed} games")

    began = time.monotonic()
    status = serve.stop(signal.SIGTERM, timeout=STOP_BOUND_S)
    took = time.monotonic() - began
    print(f"SIGTERM during the start: ended with status {status} after {took:.2f} s")
    check(status == 0, f"status {status}")
    check(serve.lines()[-1] == "kelvo-serve: stopped", f"the last line {serve.lines()[-1]!r}")
    published = len(os.listdir(os.path.join(publish_dir, "g")))
    check(published >= 1, "no game published")
    print(f"{published} game folders published")


if __name__ == "__main__":
    run(main)
