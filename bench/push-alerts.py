#!/usr/bin/env python3
"""A goal to many alert subscriptions, through a push-service stand-in on 127.0.0.1.

    bench/push-alerts.py [BUILD_DIR] [SUBSCRIPTIONS...]   default: build-rel-serve (configured
                                                           Release, no windows, no tests);
                                                           10,000 and 100,000 subscriptions

For each count: the subscriptions are written straight into a fresh state folder's database (the
rows kelvo-serve's routes would make, all of one game, each its own endpoint on the stand-in),
kelvo-serve follows the sample game with --push-allow-loopback, and a rewrite adds a home goal.
Figures: the time from the rename to the last message the stand-in received and to kelvo-serve's
log line, the messages received, kelvo-serve's CPU seconds over the sending and its resident
memory before and at the end. The stand-in only counts (no decryption), so that it is not the
measure; it runs in a process of its own.
"""
import contextlib
import multiprocessing
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
sys.path.insert(0, os.path.join(ROOT, "tests", "push"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from process_figures import cpu_seconds, rss_mb  # noqa: E402
from publish_rig import Serve, wait_for  # noqa: E402

SCHEMA = ("CREATE TABLE subscriptions (endpoint TEXT PRIMARY KEY NOT NULL, game TEXT NOT NULL,"
          " p256dh TEXT NOT NULL, auth TEXT NOT NULL, teams INTEGER NOT NULL,"
          " kinds INTEGER NOT NULL, page TEXT NOT NULL)")
HOME, GOAL = 2, 1


def standin_process(folder, ready, counts):
    """The stand-in in a process of its own; counts[0] messages, counts[1] the last one's time."""
    from push_standin import StandIn
    standin = StandIn(folder, check=False)
    original = standin._answer

    def counted(name, headers, body):
        status = original(name, headers, body)
        with counts.get_lock():
            counts[0] += 1
            counts[1] = time.monotonic()
        return status
    standin._answer = counted
    ready.put((standin.cert, standin.origin))
    while True:
        time.sleep(1)


def fill(state, origin, count, keys):
    os.makedirs(state)
    with sqlite3.connect(os.path.join(state, "subscriptions.sqlite")) as db:
        db.execute(SCHEMA)
        db.executemany("INSERT INTO subscriptions VALUES (?, '', ?, ?, ?, ?, '/')",
                       ((f"{origin}/p/{n}", keys[0], keys[1], HOME, GOAL) for n in range(count)))


def measure(serve_exe, count, folder):
    from push_standin import Receiver
    from alerts_game import Game
    ready = multiprocessing.Queue()
    counts = multiprocessing.Array("d", 2)
    standin = multiprocessing.Process(target=standin_process, args=(folder, ready, counts), daemon=True)
    standin.start()
    try:
        cert, origin = ready.get(timeout=30)
        receiver = Receiver("bench")
        state = os.path.join(folder, f"state-{count}")
        fill(state, origin, count, (receiver.p256dh, receiver.auth_text))
        game = Game(ROOT, folder, f"bench-{count}.xml")
        with contextlib.ExitStack() as cleanup:
            serve = Serve(serve_exe, ["--vapid-subject", "mailto:bench@example.net", "--state-dir", state,
                                      "--push-allow-loopback", "--push-ca-file", cert, game.path], cleanup)
            time.sleep(1)
            pid = serve.process.pid
            memory_before, cpu_before = rss_mb(pid), cpu_seconds(pid)
            lines = len(serve.lines())
            started = time.monotonic()
            game.score_eighth()
            line = wait_for(lambda: next((l for l in serve.lines()[lines:] if "alert GOAL" in l), None),
                            1800, "the goal's log line", every=0.05)
            logged = time.monotonic() - started
            cpu = cpu_seconds(pid) - cpu_before
            memory = rss_mb(pid)
            serve.stop()
        last = counts[1] - started
        print(f"{count:>7} subscriptions: {int(counts[0])} received, last at {last:.2f} s, "
              f"log line at {logged:.2f} s ({line.split(': ', 1)[-1]}); kelvo-serve {cpu:.2f} CPU s, "
              f"{memory_before:.0f} MB before, {memory:.0f} MB after", flush=True)
    finally:
        standin.terminate()
        standin.join(10)


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else "build-rel-serve"
    counts = [int(c) for c in sys.argv[2:]] or [10_000, 100_000]
    build_dir = os.path.join(ROOT, build_dir)
    if build_dir.endswith("build-rel-serve"):
        import release_build
        release_build.build(build_dir, "kelvo-serve", bench=False)
    serve_exe = os.path.join(build_dir, "kelvo-serve")
    print(f"uptime: {subprocess.run(['uptime'], capture_output=True, text=True).stdout.strip()}")
    for count in counts:
        with tempfile.TemporaryDirectory(prefix="kelvo-alerts-bench-") as folder:
            measure(serve_exe, count, folder)


if __name__ == "__main__":
    main()
