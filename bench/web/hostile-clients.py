#!/usr/bin/env python3
"""What hostile clients cost kelvo-serve, on loopback.

hostile-clients.py SERVE_EXE GAME [RECONNECTS]: starts kelvo-serve on GAME and reports
  - its resident memory before and after RECONNECTS (default 100,000) event-stream reconnects
    with Last-Event-ID on the unchanged game;
  - a well-behaved client's answer times for /api/scoreboard.json while one other address
    (127.0.0.2) holds 2,000 event streams, and then 3,000 idle connections.
A benchmark, not a test: it prints figures and asserts nothing.
"""
import os
import resource
import signal
import socket
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from process_figures import rss_mb  # noqa: E402

STREAMS = 2000
IDLE = 3000
SAMPLES = 50
HOG = "127.0.0.2"
SETTLE = 5  # seconds


def start_serve(exe, game):
    process = subprocess.Popen([exe, "--listen", "127.0.0.1:0", game], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    prefix = "kelvo-serve: serving http://127.0.0.1:"
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        line = process.stderr.readline()
        if line.startswith(prefix):
            return process, int(line[len(prefix):].strip().rstrip("/"))
    process.kill()
    raise SystemExit("kelvo-serve did not start")


def connect(port, source=None):
    s = socket.socket()
    if source:
        s.bind((source, 0))
    s.settimeout(10)
    s.connect(("127.0.0.1", port))
    return s


def reconnects(port, count):
    request = b"GET /api/events HTTP/1.1\r\nHost: x\r\nLast-Event-ID: 1\r\n\r\n"
    for _ in range(count):
        s = connect(port)
        s.sendall(request)
        data = b""
        while b"retry:" not in data:
            chunk = s.recv(4096)
            if not chunk:
                break
            data += chunk
        s.close()


def answer_ms(port):
    started = time.perf_counter()
    s = connect(port)
    s.sendall(b"GET /api/scoreboard.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
    head = s.recv(64)
    s.close()
    took = (time.perf_counter() - started) * 1000
    return took, head[9:12]


def latency(port, what):
    times, statuses = [], set()
    for _ in range(SAMPLES):
        took, status = answer_ms(port)
        times.append(took)
        statuses.add(status.decode())
        time.sleep(0.02)
    print(f"{what}: statuses {sorted(statuses)}, median {statistics.median(times):.1f} ms, "
          f"slowest {max(times):.1f} ms over {SAMPLES} requests")


def hold(port, count, request):
    held = []
    for _ in range(count):
        try:
            s = connect(port, HOG)
            if request:
                s.sendall(request)
            held.append(s)
        except OSError:
            break
    # The figures are for the steady state: the server has refused what is over the limits.
    time.sleep(SETTLE)
    return held


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    exe, game = sys.argv[1:3]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 100_000
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, 8192), hard))
    process, port = start_serve(exe, game)
    try:
        time.sleep(1)
        before = rss_mb(process.pid)
        started = time.monotonic()
        reconnects(port, count)
        time.sleep(1)
        after = rss_mb(process.pid)
        print(f"{count} reconnects in {time.monotonic() - started:.0f} s: resident memory "
              f"{before:.1f} MB before, {after:.1f} MB after ({after - before:+.1f} MB)")
        latency(port, "no other client")
        streams = hold(port, STREAMS, b"GET /api/events HTTP/1.1\r\nHost: x\r\n\r\n")
        latency(port, f"{HOG} holding {len(streams)} event-stream connections")
        for s in streams:
            s.close()
        time.sleep(1)
        idle = hold(port, IDLE, None)
        latency(port, f"{HOG} holding {len(idle)} idle connections")
        for s in idle:
            s.close()
    finally:
        process.send_signal(signal.SIGTERM)
        process.wait(20)


if __name__ == "__main__":
    main()
