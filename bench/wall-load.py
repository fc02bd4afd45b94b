#!/usr/bin/env python3
"""One kelvo-serve following a folder of many games, under load, measured from outside its process.

    bench/wall-load.py [BUILD_DIR]     default: build-bench (configured Release and built here)

For 64 and then 256 games (copies of the sample) in one folder followed with --games: 1,000
clients on the wall's event stream and 10 on each game's page stream (3 for 256 games, as the
server takes 2,000 connections in all), every game rewritten every 2 s by a writer. Prints the time
from each rename to each wall client's event with the new score (p50, p99; goals for 64 games:
p50 under 50 ms, p99 under 250 ms), and the server's CPU (goal: under one core) and memory.
Then 1,024 games followed from one folder, without clients or writers: the server's memory once
every game is listed (goal: under 400 MB).
A benchmark, not a test: it prints figures and asserts nothing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request
from contextlib import ExitStack

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
from publish_rig import Serve  # noqa: E402
import release_build  # noqa: E402

RUNS = ((64, 10), (256, 3))
SECONDS = 20
FOLLOWED = 1024  # games followed for the memory figure


def build(build_dir):
    release_build.build(build_dir, "kelvo-serve", "wall_load")


def listed(port):
    with urllib.request.urlopen(f"http://127.0.0.1:{port}/api/games.json", timeout=10) as answer:
        return len([g for g in json.load(answer)["games"] if g["seq"] > 0])


def serve_games(build_dir, games, cleanup):
    """kelvo-serve following a folder of games copies of the sample, once it lists them all."""
    folder = tempfile.mkdtemp(prefix="kelvo-wall-")
    cleanup.callback(shutil.rmtree, folder, True)
    for game in range(games):
        shutil.copyfile(os.path.join(ROOT, "samples", "sogame.xml"),
                        os.path.join(folder, f"g{game}.xml"))
    serve = Serve(os.path.join(build_dir, "kelvo-serve"),
                  ["--streams-per-address", "4000", "--connections-per-address", "4000",
                   "--max-games", str(games), "--games", folder], cleanup)
    deadline = time.monotonic() + 120
    while listed(serve.port) < games and time.monotonic() < deadline:
        time.sleep(0.2)
    return serve, folder


def memory_mb(pid):
    """The process's resident and peak resident memory, MB."""
    with open(f"/proc/{pid}/status") as f:
        fields = dict(line.split(":", 1) for line in f)
    return tuple(int(fields[k].split()[0]) / 1024 for k in ("VmRSS", "VmHWM"))


def run(build_dir, games, game_clients):
    with ExitStack() as cleanup:
        serve, folder = serve_games(build_dir, games, cleanup)
        subprocess.run([os.path.join(build_dir, "wall_load"), str(serve.port), folder, str(games),
                        str(game_clients), str(serve.process.pid), str(SECONDS)], check=True)


def follow_only(build_dir, games):
    with ExitStack() as cleanup:
        serve, _ = serve_games(build_dir, games, cleanup)
        time.sleep(5)  # past the opening loads
        resident, peak = memory_mb(serve.process.pid)
        print(f"{listed(serve.port)} games followed, no clients: resident {resident:.0f} MB "
              f"(peak {peak:.0f} MB)")


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench"))
    build(build_dir)
    for games, game_clients in RUNS:
        run(build_dir, games, game_clients)
    follow_only(build_dir, FOLLOWED)


if __name__ == "__main__":
    main()
