#!/usr/bin/env python3
"""Push through nginx and nchan against kelvo-serve's own event stream, measured from outside.

    bench/push-timing.py [BUILD_DIR] [SUBSCRIBERS]   default: build-rel-serve (configured Release,
                                                     no windows, no tests), 10,000 subscribers

For the sample game and a 20,000-play game (tools/make_samples.py): kelvo-serve --publish --push
into nginx with nchan (the shipped kelvo-nchan.conf, loopback ports), SUBSCRIBERS EventSource
subscribers on nginx, REWRITES rewrites of the game each renamed into place as the scoring program
does. For every subscriber and rewrite: the time from the rename to the complete event (p50, p99,
max); nginx's and kelvo-serve's CPU seconds over the rewrites and resident memory at the end. Then
the same on kelvo-serve's own event stream with as many subscribers as it admits (its cap is
3,000 connections). The subscribers are read by READERS processes; an event larger than
BYTES_PER_REWRITE / SUBSCRIBERS is measured on fewer subscribers, said in the output.
"""
import contextlib
import multiprocessing
import os
import re
import selectors
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(ROOT)
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
from nchan_rig import NchanNode, raise_file_limit  # noqa: E402
from publish_rig import GameFile, Serve, wait_for  # noqa: E402
import release_build  # noqa: E402
from process_figures import cpu_seconds, rss_mb  # noqa: E402

REWRITES = 20
READERS = 4
OWN_STREAM_CAP = 1900  # kelvo-serve's 2,000 connections less the 100 kept for new addresses
PER_ADDRESS = "4000"  # every subscriber comes from 127.0.0.1: lift kelvo-serve's per-address caps
REWRITE_LIMIT = 15  # seconds a rewrite's events may take; a subscriber past it counts as missed
BYTES_PER_REWRITE = 300_000_000  # what the readers take in one rewrite in a few seconds
PLAYS = 20000
SETTLE = 1.0  # seconds after the last subscriber got an event before the next rewrite


def build(build_dir):
    release_build.build(build_dir, "kelvo-serve", bench=False)


def reader(port, count, ready, commands, results):
    """Opens count subscribers; after each "go", reports when each got its next complete game
    event (time.monotonic(), the same clock in every process)."""
    raise_file_limit(count + 64)
    selector = selectors.DefaultSelector()
    tails = {}
    for _ in range(count):
        sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        sock.sendall(b"GET /api/events?view HTTP/1.0\r\nHost: x\r\n"
                     b"Accept: text/event-stream\r\n\r\n")
        sock.setblocking(False)
        selector.register(sock, selectors.EVENT_READ)
        tails[sock] = b""
    events = {sock: [] for sock in tails}
    answered = set()  # streams the server took (200), not refused ones

    def read_for(seconds, done):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and not done():
            for key, _ in selector.select(0.05):
                sock = key.fileobj
                try:
                    chunk = sock.recv(1 << 20)
                except (BlockingIOError, ConnectionError):
                    continue
                now = time.monotonic()
                if not chunk:
                    selector.unregister(sock)
                    continue
                if not tails[sock] and not events[sock] and sock not in answered:
                    if not chunk.startswith(b"HTTP/1.1 200") and not chunk.startswith(b"HTTP/1.0 200"):
                        selector.unregister(sock)
                        continue
                answered.add(sock)
                blocks = (tails[sock] + chunk).split(b"\n\n")
                tails[sock] = blocks.pop()
                events[sock].extend(now for b in blocks if b.startswith(b"event: view")
                                    or b"\nevent: view" in b)

    # Answered, and past what a new subscriber gets at once (kelvo-serve's current snapshot).
    read_for(30, lambda: len(answered) == count)
    read_for(SETTLE, lambda: False)
    ready.put(len(answered))
    while commands.get() == "go":
        wanted = {sock: len(e) + 1 for sock, e in events.items()}
        read_for(REWRITE_LIMIT,
                 lambda: all(len(events[s]) >= n for s, n in wanted.items() if s in answered))
        results.put([events[s][n - 1] for s, n in wanted.items() if len(events[s]) >= n])
    for sock in tails:
        sock.close()


def measure(name, port, subscribers, write, pids):
    ctx = multiprocessing.get_context("fork")
    ready, results = ctx.Queue(), ctx.Queue()
    commands = [ctx.Queue() for _ in range(READERS)]
    share = [subscribers // READERS + (i < subscribers % READERS) for i in range(READERS)]
    procs = [ctx.Process(target=reader, args=(port, n, ready, commands[i], results))
             for i, n in enumerate(share)]
    for p in procs:
        p.start()
    admitted = sum(ready.get(timeout=120) for _ in procs)
    cpu_before = {what: cpu_seconds(pid) for what, pid in pids.items()}
    latencies = []
    for i in range(REWRITES):
        for c in commands:
            c.put("go")
        renamed = write(i)
        got = [t for _ in procs for t in results.get(timeout=120)]
        latencies.extend(t - renamed for t in got)
        time.sleep(SETTLE)
    cpu = {what: cpu_seconds(pid) - cpu_before[what] for what, pid in pids.items()}
    memory = {what: rss_mb(pid) for what, pid in pids.items()}
    for c in commands:
        c.put("stop")
    for p in procs:
        p.join(30)
    latencies.sort()
    p50 = statistics.median(latencies) * 1000
    p99 = latencies[int(0.99 * (len(latencies) - 1))] * 1000
    print(f"  {name}: {admitted} of {subscribers} subscribed, {len(latencies)} events of "
          f"{REWRITES * admitted}; rename to event p50 {p50:.1f} ms, p99 {p99:.1f} ms, "
          f"max {latencies[-1] * 1000:.1f} ms")
    print("    " + ", ".join(f"{what} {cpu[what]:.2f} s CPU, {memory[what]:.0f} MB resident"
                             for what in pids))


def bench_game(serve_exe, source_dir, path, data_for, subscribers, cleanup):
    publish = os.path.join(os.path.dirname(path), "publish")
    node = NchanNode(source_dir, publish, cleanup, connections=subscribers + 256)
    serve = Serve(serve_exe, ["--publish", publish, "--push", node.push_url(),
                              "--streams-per-address", PER_ADDRESS,
                              "--connections-per-address", PER_ADDRESS, path], cleanup)
    wait_for(lambda: os.path.exists(os.path.join(publish, "view.json")), 120, "the first publish")
    event_size = os.path.getsize(os.path.join(publish, "view.json"))
    count = min(subscribers, max(100, BYTES_PER_REWRITE // event_size))
    print(f"  event about {event_size / 1000:.1f} KB")

    def write(i):
        temp = path + ".new"
        with open(temp, "wb") as f:
            f.write(data_for(i))
        os.replace(temp, path)
        return time.monotonic()

    pids = {"nginx": node.nginx.process.pid, "kelvo-serve": serve.process.pid}
    measure("nginx with nchan", node.port, count, write, pids)
    measure("kelvo-serve's own stream", serve.port, min(count, OWN_STREAM_CAP),
            lambda i: write(REWRITES + i), {"kelvo-serve": serve.process.pid})
    serve.stop()
    node.stop()


def sample_with_goals(sample, i):
    """The sample with i + 1 more home goals, each in its list of goals too: a game whose figures
    agree is shown at once (one that disagrees waits a second for its file to settle)."""
    goals = b"".join(b'<score vh="H" prd="2" time="92:%02d" name="Ann Lee"></score>\n' % (g % 60)
                     for g in range(i + 1))
    return sample.bytes_with(8 + i).replace(b"</scores>", goals + b"</scores>", 1)


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                                os.path.join(ROOT, "build-rel-serve"))
    subscribers = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    build(build_dir)
    serve_exe = os.path.join(build_dir, "kelvo-serve")
    raise_file_limit(subscribers + 256)
    with tempfile.TemporaryDirectory() as work:
        with contextlib.ExitStack() as cleanup:
            print("sample game")
            os.makedirs(os.path.join(work, "sample"))
            sample = GameFile(os.path.join(ROOT, "samples", "sogame.xml"),
                              os.path.join(work, "sample", "game.xml"))
            sample.write()
            bench_game(serve_exe, ROOT, sample.path, lambda i: sample_with_goals(sample, i),
                       subscribers, cleanup)
        with contextlib.ExitStack() as cleanup:
            print(f"{PLAYS}-play game")
            os.makedirs(os.path.join(work, "large"))
            path = os.path.join(work, "large", "game.xml")
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_samples.py"),
                            "--large", path, "--plays", str(PLAYS)], check=True)
            with open(path, "rb") as f:
                game = f.read()
            attend = re.search(rb'attend="\d*"', game)

            # Another attendance each time: the figures still agree, so each is shown at once.
            def large(i):
                return game[:attend.start()] + b'attend="%d"' % (5000 + i) + game[attend.end():]
            bench_game(serve_exe, ROOT, path, large, subscribers, cleanup)


if __name__ == "__main__":
    main()
