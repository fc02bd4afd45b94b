#!/usr/bin/env python3
"""What delayed clients cost the others, measured from outside kelvo-serve's process.

    bench/web/delay-load.py [BUILD_DIR]     default: build-bench (configured Release and built here)

kelvo-serve follows a generated 20,000-play game rewritten (renamed over) every 2 s. After the
history holds a dozen snapshots, one client asks for /api/scoreboard.json every 20 ms from
127.0.0.1, first alone (the baseline), then while four connections from 127.0.0.2 cycle through
?delay=0,2,..,20 on the page, pages.json and game.json. Prints both clients' answer times (p50,
p99), the difference of the p99s (goal: at most 20 ms), the server's CPU and resident memory, and
the load average, which matters on a shared machine.
A benchmark, not a test: it prints figures and asserts nothing.
"""
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from contextlib import ExitStack

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
from publish_rig import Serve  # noqa: E402
from process_figures import cpu_seconds, rss_mb  # noqa: E402
import release_build  # noqa: E402

PLAYS = 20000
REWRITE_EVERY = 2.0
WARM_UP = 24  # seconds: a dozen snapshots in the history
MEASURE = 20  # seconds per phase
ASK_EVERY = 0.02
DELAYED_CLIENTS = 4
DELAYS = range(0, 21, 2)
DELAYED_TARGETS = ("/", "/api/pages.json", "/api/game.json")
OTHER = "127.0.0.2"


def request(port, target, source=None):
    s = socket.socket()
    try:
        if source:
            s.bind((source, 0))
        s.settimeout(30)
        s.connect(("127.0.0.1", port))
        s.sendall(f"GET {target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                  "Accept-Encoding: gzip\r\n\r\n".encode())
        while s.recv(65536):
            pass
    finally:
        s.close()


def rewriter(path, versions, stop):
    turn = 0
    while not stop.wait(REWRITE_EVERY):
        turn += 1
        temp = path + ".new"
        with open(temp, "w") as f:
            f.write(versions[turn % 2])
        os.rename(temp, path)


def delayed_client(port, stop, offset):
    turn = offset
    while not stop.is_set():
        delay = DELAYS[turn % len(DELAYS)]
        target = DELAYED_TARGETS[turn % len(DELAYED_TARGETS)]
        request(port, f"{target}?delay={delay}", OTHER)
        turn += 1


def answer_times(port, seconds):
    times = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        started = time.perf_counter()
        request(port, "/api/scoreboard.json")
        times.append((time.perf_counter() - started) * 1000)
        time.sleep(ASK_EVERY)
    return times


def percentile(times, p):
    ordered = sorted(times)
    return ordered[min(len(ordered) - 1, int(len(ordered) * p / 100))]


def phase(name, pid, port, seconds):
    cpu = cpu_seconds(pid)
    times = answer_times(port, seconds)
    used = (cpu_seconds(pid) - cpu) / seconds
    print(f"{name}: {len(times)} answers, p50 {statistics.median(times):.1f} ms, "
          f"p99 {percentile(times, 99):.1f} ms; server {used:.2f} cores, {rss_mb(pid):.0f} MB")
    return percentile(times, 99)


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench"))
    release_build.build(build_dir, "kelvo-serve")
    serve_exe = os.path.join(build_dir, "src", "serve", "kelvo-serve")
    if not os.path.exists(serve_exe):
        serve_exe = os.path.join(build_dir, "kelvo-serve")
    with ExitStack() as cleanup:
        work = tempfile.mkdtemp(prefix="kelvo-delay-")
        cleanup.callback(shutil.rmtree, work, True)
        game = os.path.join(work, "large.xml")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_samples.py"), "--large",
                        game, "--plays", str(PLAYS)], check=True, stdout=subprocess.DEVNULL)
        with open(game) as f:
            text = f.read()
        # Two versions whose bytes differ, so that every rewrite is a new snapshot.
        versions = (text, text + "\n")
        serve = Serve(serve_exe, [game], cleanup)
        pid = serve.process.pid
        stop = threading.Event()
        cleanup.callback(stop.set)
        threading.Thread(target=rewriter, args=(game, versions, stop), daemon=True).start()
        time.sleep(WARM_UP)
        print(f"kelvo-serve {build_dir}, {PLAYS:,}-play game rewritten every {REWRITE_EVERY:.0f} s")
        alone = phase("alone", pid, serve.port, MEASURE)
        others = threading.Event()
        delayed = [threading.Thread(target=delayed_client, args=(serve.port, others, i * 3),
                                    daemon=True) for i in range(DELAYED_CLIENTS)]
        for client in delayed:
            client.start()
        beside = phase(f"beside {DELAYED_CLIENTS} delayed clients", pid, serve.port, MEASURE)
        others.set()
        for client in delayed:
            client.join(60)
        print(f"p99 moved by {beside - alone:+.1f} ms (goal: at most +20 ms); "
              f"load average {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f}")


if __name__ == "__main__":
    main()
