#!/usr/bin/env bash
# The whole Windows program under Wine in an X server (Xvfb), against the Linux build:
#   - Kelvo.exe on the sample and on a field-hockey game (tests/data/four_quarters.xml): window captions, scoreboard and the lines
#     of every page equal the Linux program's (through the test probe, KELVO_TEST_PROBE);
#   - a screenshot of the viewer (viewer-windows.png in the check folder);
#   - the viewer follows a rewrite of the game file within 2 s;
#   - kelvo-serve.exe answers /api/scoreboard.json as the Linux kelvo-serve does;
#   - the installer installs silently (/S) into the Wine prefix and the installed program starts.
#   tools/windows-gui-check.sh [LINUX_BUILD] [BUILD_DIR]    defaults build-test, build-windows-gui
# Builds Qt for Windows first when its cache is empty (tools/windows-qt.sh; that takes long).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
linux_build=$(realpath "${1:-build-test}")
build=$(realpath -m "${2:-build-windows-gui}")
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
started=$SECONDS

# A viewer has its game on screen and its texts in the probe within this many seconds (Wine's
# first start in a new prefix is slow).
readonly kSettleSeconds=180
# The viewer looks at the game file every second; a rewrite must show within 2 s.
readonly kFollowTenths=20
readonly kServePort=18471

tools/windows-build.sh "$build"

work=$build/gui-check
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
run_wine() { timeout --kill-after=10 "$@"; }

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    "$wineserver" -k 2>/dev/null || true
}
trap cleanup EXIT

# Wine draws through X: its own server, on the first free display, with its screen in a file.
mkdir -p "$work/screen"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$work/screen" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY
[ -d "$WINEPREFIX" ] || run_wine 300 "$wine" wineboot -i </dev/null

fail() { echo "windows-gui-check: FAIL: $*" >&2; exit 1; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# A start directory like an installed folder's: icon, help, samples, and a field-hockey game.
make_start_dir() { # folder
    mkdir -p "$1/samples"
    cp "$source_dir"/data/{soccer.ico,hsetup.rtf,hviewer.rtf} "$1/"
    cp "$source_dir"/samples/*.xml "$1/samples/"
    cp "$source_dir/tests/data/four_quarters.xml" "$1/field-hockey.xml"
}

# Waits until the probe holds a scoreboard and page lines and has not changed for half a second;
# prints it without the file fields, whose names differ between the systems.
settled_probe() { # probe-file
    local last="" now
    for _ in $(seq 1 $((kSettleSeconds * 2))); do
        now=$(grep -v '^ed' "$1" 2>/dev/null || true)
        if [ -n "$now" ] && [ "$now" = "$last" ] && grep -q '^lblBoardHscore=' <<<"$now" &&
            grep -q '^line ' <<<"$now"; then
            printf '%s\n' "$now"
            return 0
        fi
        last=$now
        sleep 0.5
    done
    fail "no settled probe in $1"
}

# The Linux program's texts for a game, off screen.
linux_texts() { # game output
    local dir=$work/linux pid
    rm -rf "$dir"
    make_start_dir "$dir"
    (cd "$dir" && QT_QPA_PLATFORM=offscreen KELVO_TEST_PROBE=probe.txt exec "$linux_build/Kelvo" "$1" \
        >/dev/null 2>&1) &
    pid=$!
    pids+=("$pid")
    settled_probe "$dir/probe.txt" >"$2"
    stop "$pid"
}

# Kelvo.exe on a game from the program folder; leaves it running, its pid in windows_pid.
start_windows_program() { # game
    local dir=$work/windows
    rm -rf "$dir"
    cp -r "$build/Kelvo" "$dir"
    make_start_dir "$dir"
    (cd "$dir" && KELVO_TEST_PROBE=probe.txt exec "$wine" Kelvo.exe "$1" >/dev/null 2>&1) &
    windows_pid=$!
    pids+=("$windows_pid")
}

compare_game() { # name linux-game windows-game
    linux_texts "$2" "$work/$1-linux.txt"
    start_windows_program "$3"
    settled_probe "$work/windows/probe.txt" >"$work/$1-windows.txt"
    if ! cmp -s "$work/$1-linux.txt" "$work/$1-windows.txt"; then
        diff "$work/$1-linux.txt" "$work/$1-windows.txt" | head -20 >&2
        fail "the $1 texts differ"
    fi
    echo "same: $1 ($(grep -c '^line ' "$work/$1-windows.txt") page lines)"
}

echo "1. Page texts of the sample and a field-hockey game, Linux and Windows"
compare_game field-hockey field-hockey.xml field-hockey.xml
stop "$windows_pid"
compare_game sample samples/sogame.xml 'samples\sogame.xml'

echo "2. A screenshot of the viewer"
/usr/bin/python3 "$source_dir/tools/xwd_to_png.py" "$work/screen/Xvfb_screen0" "$work/viewer-windows.png"
echo "   $work/viewer-windows.png"

echo "3. The viewer follows a rewrite of the game file"
game=$work/windows/samples/sogame.xml
# The visiting team under a new code: only the rewritten file holds it.
sed 's/ code="RVB" id="RVB"/ code="ZZZ" id="ZZZ"/' "$game" >"$game.new"
mv "$game.new" "$game"
followed=0
for _ in $(seq 1 "$kFollowTenths"); do
    grep -qx 'lblBoardVisid=ZZZ' "$work/windows/probe.txt" 2>/dev/null && { followed=1; break; }
    sleep 0.1
done
[ "$followed" = 1 ] || fail "the viewer still shows the old visiting team 2 s after the rewrite"
echo "   followed within 2 s"
stop "$windows_pid"

echo "4. kelvo-serve.exe answers"
(cd "$work/windows" && exec "$wine" kelvo-serve.exe --listen "127.0.0.1:$kServePort" \
    'samples\sogame.xml' >"$work/serve.log" 2>&1) &
serve_pid=$!
pids+=("$serve_pid")
answered=0
for _ in $(seq 1 300); do
    curl -fsS --max-time 2 "http://127.0.0.1:$kServePort/api/scoreboard.json" \
        -o "$work/scoreboard.json" 2>/dev/null && { answered=1; break; }
    sleep 0.2
done
[ "$answered" = 1 ] || { cat "$work/serve.log" >&2; fail "kelvo-serve.exe did not answer"; }
grep -q '"HomeScore"' "$work/scoreboard.json" || fail "no scoreboard from kelvo-serve.exe"
echo "   $(wc -c <"$work/scoreboard.json") bytes of scoreboard"
stop "$serve_pid"

echo "5. The installer installs and the installed program starts"
run_wine 300 "$wine" "$build/Kelvo-windows-x64-setup.exe" /S </dev/null
"$wineserver" -w
installed=$WINEPREFIX/drive_c/Program\ Files/Kelvo
if [ ! -f "$installed/Kelvo.exe" ] || [ ! -f "$installed/Uninstall.exe" ]; then
    fail "nothing installed"
fi
(cd "$installed" && KELVO_TEST_PROBE=probe.txt exec "$wine" Kelvo.exe >/dev/null 2>&1) &
installed_pid=$!
pids+=("$installed_pid")
for _ in $(seq 1 300); do
    grep -q '^window formMain' "$installed/probe.txt" 2>/dev/null && break
    sleep 0.1
done
grep -q '^window formMain' "$installed/probe.txt" 2>/dev/null || fail "the installed program did not start"
stop "$installed_pid"
echo "   installed into C:\\Program Files\\Kelvo and started"

echo "windows-gui-check: done in $((SECONDS - started)) s"
