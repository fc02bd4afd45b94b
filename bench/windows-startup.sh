#!/usr/bin/env bash
# Start-up of Kelvo.exe under Wine to its first paint, against a bare Qt window built the same way
# (bare_window.exe): both end themselves after the first paint, and whole runs are timed in Xvfb.
#   bench/windows-startup.sh [BUILD_DIR] [RUNS]    default build-windows-gui (tools/windows-build.sh), 10
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build-windows-gui}")
runs=${2:-10}
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

cp -r "$build/Kelvo" "$work/start"
cp "$build/bare_window.exe" "$work/start/"
cd "$work/start"
[ -d "$WINEPREFIX" ] || timeout 300 "$wine" wineboot -i </dev/null
# Wine keeps its server between runs, as Windows keeps its services: one run first starts it.
"$wine" bare_window.exe </dev/null

median_ms() { # program
    local times=() begin end
    for _ in $(seq 1 "$runs"); do
        begin=$(date +%s%N)
        KELVO_EXIT_WHEN_SHOWN=1 timeout 120 "$wine" "$1" </dev/null >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - begin) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

echo "bare Qt window: $(median_ms bare_window.exe) ms (median of $runs)"
echo "Kelvo.exe:      $(median_ms Kelvo.exe) ms (median of $runs)"
