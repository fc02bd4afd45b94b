#!/usr/bin/env python3
"""Whole-process load cost of kelvo-text against game size, and against expat.

    bench/load-scaling.py [BUILD_DIR]     default: build-bench (configured Release and built here)

Generates games of 10,000 and 80,000 plays, times `kelvo-text --page scoreboard` on each (median
of several runs, each a fresh process), and times kelvo_expat_parse (expat with empty handlers)
on the 80,000-play file in the same run. Prints the cost per byte at both sizes, their ratio
(goal: at most 1.3) and the ratio of kelvo-text to expat on 80,000 plays (goal: under 1.0).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
import release_build  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUNS = 15


def build(build_dir):
    release_build.build(build_dir, "kelvo-text", "kelvo_expat_parse")


def median_seconds(command, cwd):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                                os.path.join(ROOT, "build-bench"))
    build(build_dir)
    kelvo_text = os.path.join(build_dir, "kelvo-text")
    expat = os.path.join(build_dir, "kelvo_expat_parse")
    with tempfile.TemporaryDirectory() as work:
        per_byte = {}
        for plays in (10000, 80000):
            game = os.path.join(work, f"game{plays}.xml")
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_samples.py"),
                            "--large", game, "--plays", str(plays)], check=True)
            size = os.path.getsize(game)
            seconds = median_seconds([kelvo_text, "--page", "scoreboard", game], work)
            per_byte[plays] = seconds / size
            print(f"kelvo-text {plays:6d} plays {size / 1e6:6.2f} MB  {seconds * 1000:8.1f} ms  "
                  f"{seconds / size * 1e9:6.2f} ns/byte")
        reference = median_seconds([expat, game], work)
        print(f"expat      {80000:6d} plays {size / 1e6:6.2f} MB  {reference * 1000:8.1f} ms")
        print(f"cost per byte, 80,000 / 10,000 plays: {per_byte[80000] / per_byte[10000]:.2f}"
              "  (goal <= 1.3)")
        print(f"kelvo-text / expat on 80,000 plays:   {per_byte[80000] * size / reference:.2f}"
              "  (goal < 1.0)")


if __name__ == "__main__":
    main()
