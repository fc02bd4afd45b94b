#!/usr/bin/env bash
# End to end in a real X server: the built Kelvo in a fresh start directory.
#   kelvo_e2e.sh KELVO DATA_DIR [SHOTS_DIR]
# DATA_DIR holds soccer.ico, the help documents and samples/ (the build directory does);
# SHOTS_DIR, when given, receives PNG pictures of the main window and the viewer.
# Exits 77 (skipped) when the X tools are missing.
set -euo pipefail

if [ "${1:-}" != "--inner" ]; then
    for tool in xvfb-run xdotool python3; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --inner "$@"
fi
shift
kelvo=$(readlink -f "$1")
data=$(readlink -f "$2")
shots=${3:+$(readlink -f "$3")}
here=$(dirname "$(readlink -f "$0")")

start=$(mktemp -d)
trap 'rm -rf "$start"' EXIT
cp "$data/soccer.ico" "$data/hsetup.rtf" "$data/hviewer.rtf" "$start/"
cp -r "$data/samples" "$start/"
cd "$start"
probe="$start/probe.txt"
export KELVO_TEST_PROBE="$probe"
# The test runs set the off-screen platform for the unit tests; this one needs the X server.
export QT_QPA_PLATFORM=xcb

fail() { echo "FAIL: $*"; [ -f "$probe" ] && cat "$probe"; exit 1; }

# Waits until the probe report holds a line matching the pattern.
wait_probe() {
    for _ in $(seq 1 100); do
        grep -qx -- "$1" "$probe" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "no probe line '$1'"
}

# The X window whose title matches; the first one found.
window_of() {
    local id
    for _ in $(seq 1 50); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.1
    done
    fail "no window titled '$1'"
}

shoot() {
    [ -n "$shots" ] || return 0
    sleep 0.5
    import -window "$1" "$shots/$2" 2>/dev/null || xwd -id "$1" -silent > "$shots/${2%.png}.xwd"
}

wait_exit() {
    local status=0
    for _ in $(seq 1 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$1" 2>/dev/null && { kill "$1"; fail "$2 did not end"; }
    wait "$1" || status=$?
    [ "$status" -eq 0 ] || fail "$2 ended with status $status"
}

game="$start/samples/sogame.xml"

echo "1. A game on the command line opens the viewer; closing it ends the program."
rm -f "$probe"
"$kelvo" "$game" &
pid=$!
wait_probe "window formViewer: .* vs .*"
wait_probe "lblBoardHscore=7"
wait_probe "lblBoardVscore=0"
viewer=$(window_of " vs ")
shoot "$viewer" viewer.png
python3 "$here/close_window.py" "$viewer"
wait_exit "$pid" "the command-line view"
ls "$start"/*.xml >/dev/null 2>&1 && fail "a work copy was left behind: $(ls "$start"/*.xml)"
grep -qx "Sequence=2" ovraso.ini || fail "the run number did not advance"

echo "2. Typed file names are stored as they are typed."
rm -f "$probe"
"$kelvo" &
pid=$!
wait_probe "window formMain: Ovra For Soccer/Field Hockey - Game Viewer Version 1.16.00"
main=$(window_of "^Ovra For Soccer")
xdotool windowfocus "$main"
sleep 0.3
# Focus order: game, View, career V, career H, season V, season H.
xdotool type --delay 5 "$game"
xdotool key Tab Tab Tab
xdotool type --delay 5 "$start/samples/hcar.xml"
xdotool key Tab
xdotool type --delay 5 "$start/samples/vseas.xml"
xdotool key Tab
xdotool type --delay 5 "$start/samples/hseas.xml"
wait_probe "edSeasonXmlHome=$start/samples/hseas.xml"
shoot "$main" main-window.png
python3 "$here/close_window.py" "$main"
wait_exit "$pid" "the main window"
grep -qx "Game=$game" ovraso.ini || fail "the game field was not stored"
grep -qx "Season-V=$start/samples/vseas.xml" ovraso.ini || fail "the season field was not stored"

echo "3. View-only comes up with the stored fields and stores no edit."
rm -f "$probe"
"$kelvo" -v &
pid=$!
wait_probe "edXmlFile=$game"
wait_probe "edCareerXmlHome=$start/samples/hcar.xml"
wait_probe "edSeasonXmlVis=$start/samples/vseas.xml"
main=$(window_of "^Ovra For Soccer")
xdotool windowfocus "$main"
sleep 0.3
xdotool key End
xdotool type --delay 5 "x"
wait_probe "edXmlFile=${game}x"
python3 "$here/close_window.py" "$main"
wait_exit "$pid" "the view-only run"
grep -qx "Game=$game" ovraso.ini || fail "view-only stored an edit"
grep -qx "Sequence=4" ovraso.ini || fail "view-only did not advance the run number"

echo "3 passed, 0 failed"
