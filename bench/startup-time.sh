#!/usr/bin/env bash
# Start-up time of "Kelvo game.xml" to its first paint, against a bare Qt 6 window, under Xvfb.
# Kelvo ends itself through its normal close after the first paint (KELVO_EXIT_WHEN_SHOWN); the
# bare window does the same. The two run in alternating pairs, each in a fresh start directory,
# so that a slow moment of the machine falls on both; the result is the median of the pairs'
# ratios (goal: at most 1.2).
#   bench/startup-time.sh [path/to/Kelvo] [pairs]   default: build-run/Kelvo (./run.sh builds it), 30
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kelvo=$(readlink -f "${1:-$root/build-run/Kelvo}")
pairs=${2:-30}
for tool in Xvfb pkg-config c++ python3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
[ -x "$kelvo" ] || { echo "no program at $kelvo"; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck disable=SC2046
c++ -O2 -fPIC -std=c++20 -o "$work/bare-window" "$root/bench/qt/bare_window.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets)

data=$(dirname "$kelvo")
mkdir "$work/start"
cp "$data/soccer.ico" "$work/start/"
cp "$root/samples/sogame.xml" "$work/start/game.xml"

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done

DISPLAY=$display QT_QPA_PLATFORM=xcb KELVO_EXIT_WHEN_SHOWN=1 \
    python3 - "$kelvo" "$work/bare-window" "$work/start" "$pairs" <<'PY'
import os, shutil, statistics, subprocess, sys, threading, time
kelvo, bare, start, pairs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])

def timed(command, cwd):
    # A blocking wait for the end: a wait with a time limit polls in sleeps that double from
    # 0.5 ms to 50 ms, which rounds every run up to the next step (31.5, 63.5 ms...). A timer ends
    # a run that hangs instead.
    began = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    guard = threading.Timer(60, process.kill)
    guard.start()
    try:
        code = process.wait()
    finally:
        guard.cancel()
    took = time.perf_counter() - began
    if code != 0:
        raise subprocess.CalledProcessError(code, command)
    return took

def kelvo_run():
    # A fresh start directory each time: no settings, run number 1, the work copy removed at the end.
    run = os.path.join(start, "run")
    shutil.rmtree(run, ignore_errors=True)
    os.mkdir(run)
    for name in ("soccer.ico", "game.xml"):
        shutil.copy(os.path.join(start, name), run)
    return timed([kelvo, "game.xml"], run)

for _ in range(3):  # warm the caches
    kelvo_run(); timed([bare], start)
kelvo_times, bare_times, ratios = [], [], []
for i in range(pairs):
    # Alternate which runs first, so neither always follows the other.
    if i % 2:
        b = timed([bare], start); k = kelvo_run()
    else:
        k = kelvo_run(); b = timed([bare], start)
    kelvo_times.append(k); bare_times.append(b); ratios.append(k / b)
left = [f for f in os.listdir(os.path.join(start, "run")) if f[0].isdigit()]
print(f"Kelvo game.xml: median {statistics.median(kelvo_times) * 1000:.1f} ms")
print(f"bare Qt window: median {statistics.median(bare_times) * 1000:.1f} ms")
print(f"ratio: median {statistics.median(ratios):.2f} over {pairs} pairs "
      f"(min {min(ratios):.2f}, max {max(ratios):.2f}); goal at most 1.20")
if left:
    print("left behind in the start directory:", left)
    sys.exit(1)
PY
