#!/usr/bin/env python3
"""Lighthouse's phone preset on the live page, for the sample and a 20,000-play game.

    bench/lighthouse-phone.py [BUILD_DIR]    default: build-bench (configured Release and built here)

Serves each game with kelvo-serve and runs Lighthouse (npm, installed by tools/install-deps.sh into
tests/web/npm) with Debian's Chromium. Prints the performance, accessibility and best-practices
scores with the largest contentful paint, total blocking time and DOM size. Goals: performance at
least 95 on the sample and 90 on the large game, accessibility and best practices 100.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from contextlib import ExitStack

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from publish_rig import Serve  # noqa: E402
import release_build  # noqa: E402

LIGHTHOUSE = os.path.join(ROOT, "tests", "web", "npm", "node_modules", ".bin", "lighthouse")
CHROMIUM = "/usr/bin/chromium"
PLAYS = 20000


def build(build_dir):
    release_build.build(build_dir, "kelvo-serve")


def audit(url, out):
    subprocess.run([LIGHTHOUSE, url, "--quiet", "--output=json", f"--output-path={out}",
                    f"--chrome-path={CHROMIUM}",
                    "--chrome-flags=--headless --no-sandbox --disable-gpu",
                    "--only-categories=performance,accessibility,best-practices"], check=True)
    with open(out) as f:
        report = json.load(f)
    scores = {k: round(v["score"] * 100) for k, v in report["categories"].items()}
    audits = report["audits"]
    print(f"  performance {scores['performance']}, accessibility {scores['accessibility']}, "
          f"best practices {scores['best-practices']}; "
          f"LCP {audits['largest-contentful-paint']['displayValue']}, "
          f"TBT {audits['total-blocking-time']['displayValue']}, "
          f"DOM {audits['dom-size']['displayValue']}")
    for key in ("accessibility", "best-practices"):
        for ref in report["categories"][key]["auditRefs"]:
            result = audits[ref["id"]]
            if ref["weight"] and result["score"] is not None and result["score"] < 1:
                print(f"    {key}: {ref['id']} ({result['title']})")


def main():
    if not os.access(LIGHTHOUSE, os.X_OK):
        sys.exit("Lighthouse is missing: run tools/install-deps.sh")
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-bench"))
    build(build_dir)
    serve_exe = os.path.join(build_dir, "kelvo-serve")
    if not os.path.exists(serve_exe):
        serve_exe = os.path.join(build_dir, "src", "serve", "kelvo-serve")
    with tempfile.TemporaryDirectory(prefix="kelvo-lighthouse-") as work:
        sample = os.path.join(work, "sample.xml")
        shutil.copyfile(os.path.join(ROOT, "samples", "sogame.xml"), sample)
        large = os.path.join(work, "large.xml")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_samples.py"), "--large",
                        large, "--plays", str(PLAYS)], check=True, stdout=subprocess.DEVNULL)
        for name, game in (("sample", sample), (f"{PLAYS:,}-play game", large)):
            for page in ("summary", "plays"):
                with ExitStack() as cleanup:
                    serve = Serve(serve_exe, [game], cleanup)
                    print(f"== {name}, {page}")
                    sys.stdout.flush()
                    audit(f"http://127.0.0.1:{serve.port}/#{page}", os.path.join(work, "report.json"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
