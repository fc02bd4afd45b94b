#!/usr/bin/env python3
"""1,000 event-stream clients of kelvo-serve, measured from outside its process.

    bench/fan-stream-load.py [BUILD_DIR]     default: build-bench (configured Release and built here)

For the sample and a generated 20,000-play game: starts kelvo-serve on a copy of the game and runs
stream_load against it twice, once on the whole-game stream (/api/events) and once on the live
page's stream (/api/events?view). Prints, for each, the time from the rename of the game file to
each client's complete event (p50, p99; goals for the live page's stream: p50 under 20 ms and p99
under 40 ms on the sample, p99 under 250 ms on the large game) and the bytes each client receives
per rewrite.
"""
import os
import shutil
import subprocess
import sys
import tempfile
from contextlib import ExitStack

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
from publish_rig import Serve  # noqa: E402
import release_build  # noqa: E402

PLAYS = 20000


def build(build_dir):
    release_build.build(build_dir, "kelvo-serve", "stream_load")


def games(work):
    sample = os.path.join(work, "sample.xml")
    shutil.copyfile(os.path.join(ROOT, "samples", "sogame.xml"), sample)
    large = os.path.join(work, "large.xml")
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_samples.py"), "--large", large,
                    "--plays", str(PLAYS)], check=True, stdout=subprocess.DEVNULL)
    return (("sample", sample), (f"{PLAYS:,}-play game", large))


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench"))
    build(build_dir)
    serve_exe = os.path.join(build_dir, "src", "serve", "kelvo-serve")
    if not os.path.exists(serve_exe):
        serve_exe = os.path.join(build_dir, "kelvo-serve")
    load_exe = os.path.join(build_dir, "stream_load")
    with tempfile.TemporaryDirectory(prefix="kelvo-fans-") as work:
        for name, game in games(work):
            for stream in ("events", "view"):
                with ExitStack() as cleanup:
                    # Every client comes from 127.0.0.1: lift the per-address caps.
                    serve = Serve(serve_exe, ["--streams-per-address", "4000",
                                              "--connections-per-address", "4000", game], cleanup)
                    print(f"== {name}")
                    sys.stdout.flush()
                    subprocess.run([load_exe, str(serve.port), game, stream], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
