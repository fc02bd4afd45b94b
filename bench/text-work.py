#!/usr/bin/env python3
"""Whole-process cost of `kelvo-text --page scoreboard` against expat, and the box score PDF.

    bench/text-work.py [BUILD_DIR]     default: build-bench (configured Release and built here)

Generates games of 10,000 and 80,000 plays and, in one run, times `kelvo-text --page scoreboard`
and kelvo_expat_parse (expat with empty handlers) on each (median of several runs, each a fresh
process) with each process's peak memory. Prints the ratio of kelvo-text to expat (goal under 1.0
at 80,000 plays) and kelvo-text's peak memory against the file's size (goal under 2). Then writes
the PDF of the 20,000-play game and prints its time and size.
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
PDF_RUNS = 3


def build(build_dir):
    release_build.build(build_dir, "kelvo-text", "kelvo_expat_parse")


def run_once(command, cwd):
    """Wall seconds, processor seconds and peak resident memory in bytes of one process. GNU time
    reports them: a child forked from this interpreter would count the interpreter's pages as its
    own."""
    with tempfile.NamedTemporaryFile("r") as report, open(os.devnull, "wb") as null:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "-o", report.name] + command, cwd=cwd,
                       stdout=null, check=True)
        seconds = time.perf_counter() - start
        user, system, peak = report.read().split()[-3:]
        return seconds, float(user) + float(system), int(peak) * 1024


def measure(command, cwd, runs):
    results = [run_once(command, cwd) for _ in range(runs)]
    return (statistics.median(r[0] for r in results), statistics.mean(r[1] for r in results),
            max(r[2] for r in results))


def make_game(path, plays):
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_samples.py"), "--large",
                    path, "--plays", str(plays)], check=True, stdout=subprocess.DEVNULL)


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                                os.path.join(ROOT, "build-bench"))
    build(build_dir)
    kelvo_text = os.path.join(build_dir, "kelvo-text")
    expat = os.path.join(build_dir, "kelvo_expat_parse")
    os.environ["LC_ALL"] = "C"  # the same paper on every machine
    with tempfile.TemporaryDirectory() as work:
        for plays in (10000, 80000):
            game = os.path.join(work, f"game{plays}.xml")
            make_game(game, plays)
            size = os.path.getsize(game)
            text, text_cpu, text_peak = measure([kelvo_text, "--page", "scoreboard", game], work,
                                                RUNS)
            parse, parse_cpu, parse_peak = measure([expat, game], work, RUNS)
            print(f"{plays:6d} plays {size / 1e6:5.2f} MB  kelvo-text {text * 1000:6.1f} ms "
                  f"(cpu {text_cpu * 1000:5.1f}) {text_peak / 1e6:5.1f} MB peak  "
                  f"expat {parse * 1000:6.1f} ms (cpu {parse_cpu * 1000:5.1f}) "
                  f"{parse_peak / 1e6:4.1f} MB peak  ratio {text / parse:.2f} "
                  f"(cpu {text_cpu / max(parse_cpu, 1e-3):.2f})  peak/file {text_peak / size:.2f}")
        print("goals at 80,000 plays: ratio under 1.0, peak/file under 2 (cpu: processor time, "
              "steadier on a busy machine; GNU time counts it in hundredths)")
        game = os.path.join(work, "game20000.xml")
        make_game(game, 20000)
        pdf = os.path.join(work, "game20000.pdf")
        seconds, _, peak = measure([kelvo_text, "--pdf", pdf, game], work, PDF_RUNS)
        pages = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
        sheets = next((line.split()[-1] for line in pages.splitlines()
                       if line.startswith("Pages:")), "?")
        print(f"PDF of 20,000 plays: {seconds:.2f} s, {os.path.getsize(pdf) / 1e6:.2f} MB, "
              f"{sheets} pages, {peak / 1e6:.1f} MB peak")


if __name__ == "__main__":
    main()
