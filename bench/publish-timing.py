#!/usr/bin/env python3
"""Time from a rewrite of a 20,000-play game to kelvo-serve's published files replaced.

    bench/publish-timing.py [BUILD_DIR]   default: build-rel-serve (configured Release, no windows,
                                          no tests, and kelvo-serve built there)

Generates the game (tools/make_samples.py), starts kelvo-serve --publish on it and rewrites it
REWRITES times, each time with another home score, written beside it and renamed over it as the
scoring program does. For each rewrite it measures, from the rename, the moment kelvo-serve logs
the reload and the moment the last of the published files whose bytes changed has been replaced
(seen with a new inode, polling every millisecond). Prints the median and the maximum.
"""
import contextlib
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
from publish_rig import PUBLISHED, Serve, wait_for  # noqa: E402
import release_build  # noqa: E402

PLAYS = 20000
REWRITES = 10
QUIET = 1.0  # seconds without a further replacement that end one measurement
HOME = b'<team vh="H"'


def build(build_dir):
    release_build.build(build_dir, "kelvo-serve", bench=False)


def with_home_score(game, score):
    """The generated game with the home team's total changed: the total is the sum of the
    periods, the first three of which score 15."""
    visitors, home = game.split(HOME, 1)
    last = b'<lineprd prd="4" score="5"'
    if last not in home:
        sys.exit("the generated game no longer has the home team's 4th period line")
    return visitors + HOME + home.replace(last, b'<lineprd prd="4" score="%d"' % (score - 15), 1)


def inodes(folder):
    return {name: os.stat(os.path.join(folder, name)).st_ino for name in PUBLISHED}


def rewrite(path, data):
    temp = path + ".new"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, path)
    return time.monotonic()


def replacements(folder, score, since):
    """When each file was first seen replaced, polling every millisecond until the scoreboard has
    the score and nothing more changed for QUIET seconds."""
    before = inodes(folder)
    seen = {}
    deadline = since + 60
    while time.monotonic() < deadline:
        now = time.monotonic()
        for name, inode in inodes(folder).items():
            if inode != before[name] and name not in seen:
                seen[name] = now
        if "scoreboard.json" in seen and now - max(seen.values()) > QUIET:
            with open(os.path.join(folder, "scoreboard.json")) as f:
                if json.load(f)["HomeScore"] == str(score):
                    return seen
        time.sleep(0.001)
    sys.exit(f"home score {score} not published within 60 s")


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                                os.path.join(ROOT, "build-rel-serve"))
    build(build_dir)
    with tempfile.TemporaryDirectory() as work, contextlib.ExitStack() as cleanup:
        path = os.path.join(work, "game.xml")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_samples.py"), "--large",
                        path, "--plays", str(PLAYS)], check=True)
        with open(path, "rb") as f:
            game = f.read()
        publish = os.path.join(work, "publish")
        serve = Serve(os.path.join(build_dir, "kelvo-serve"), ["--publish", publish, path],
                      cleanup)
        wait_for(lambda: all(os.path.exists(os.path.join(publish, n)) for n in PUBLISHED), 60,
                 "the first publish")
        time.sleep(QUIET)
        sizes = sum(os.path.getsize(os.path.join(publish, n)) for n in PUBLISHED)
        print(f"{PLAYS} plays, game {len(game) / 1e6:.2f} MB, published {sizes / 1e6:.2f} MB")
        to_reload, to_files = [], []
        changed = set()
        for i in range(REWRITES):
            logged = len(serve.lines())
            renamed = rewrite(path, with_home_score(game, 100 + i))
            seen = replacements(publish, 100 + i, renamed)
            changed |= set(seen)
            reload = next((t for t, line in serve.timed_lines()[logged:]
                           if " loaded (snapshot " in line), None)
            to_files.append(max(seen.values()) - renamed)
            if reload is not None:
                to_reload.append(reload - renamed)
            print(f"rewrite {i + 1:2d}: reload logged "
                  f"{(reload - renamed) * 1000 if reload else float('nan'):7.1f} ms, "
                  f"{len(seen)} files replaced {to_files[-1] * 1000:7.1f} ms")
        print(f"files replaced: {', '.join(sorted(changed))}")
        for what, times in (("reload logged", to_reload), ("last file replaced", to_files)):
            if times:
                print(f"rename to {what}: median {statistics.median(times) * 1000:.1f} ms, "
                      f"max {max(times) * 1000:.1f} ms over {len(times)} rewrites")
        serve.stop()


if __name__ == "__main__":
    main()
