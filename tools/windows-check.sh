#!/usr/bin/env bash
# Builds the core, its tests and kelvo-text.exe for Windows (MinGW-w64), runs the tests under Wine
# and compares every page kelvo-text.exe prints with the Linux build's, byte for byte.
#   tools/windows-check.sh [LINUX_KELVO_TEXT] [BUILD_DIR]
# Defaults: build-test/kelvo-text and build-windows. Needs the packages that
# KELVO_WINDOWS_CHECK=1 tools/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
linux_text=$(realpath "${1:-build-test/kelvo-text}")
build=$(realpath -m "${2:-build-windows}")
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
started=$SECONDS

# Wine as root without a display: its own prefix, no messages, no installer dialogs, and every run
# bounded in time so nothing can wait for a person.
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export DISPLAY=
unset WAYLAND_DISPLAY
run_wine() { timeout --kill-after=10 "$@"; }

cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DKELVO_GUI=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" >/dev/null
cmake --build "$build" -j"$(nproc)"
[ -d "$WINEPREFIX" ] || run_wine 300 "$wine" wineboot -i </dev/null
echo "windows-check: built in $((SECONDS - started)) s"

ctest --test-dir "$build" --output-on-failure --timeout 900 </dev/null

# The same runs of both builds, from one folder, with the same relative names.
work=$build/compare
rm -rf "$work"
mkdir -p "$work/samples"
cp samples/*.xml "$work/samples/"
cd "$work"
tr -d '\r' <samples/sogame.xml >lf-lines.xml
sed 's/fhk="0"/fhk="1"/' samples/sogame.xml >field-hockey.xml
head -c 16001 samples/sogame.xml >cut.xml
if command -v python3 >/dev/null; then
    python3 "$source_dir/tools/make_samples.py" --large large.xml --plays 3000 >/dev/null
fi
runs=(
    "samples/sogame.xml"
    "--period 2 samples/sogame.xml"
    "--period 3 --page plays --page scoreboard samples/sogame.xml"
    "--season-v samples/vseas.xml --season-h samples/hseas.xml --career-h samples/hcar.xml --player H:00 samples/sogame.xml"
    "--season-v samples/vseas.xml --career-v samples/hcar.xml --player V:3 --page player samples/sogame.xml"
    "--season-v missing.xml --player H:99 --page player samples/sogame.xml"
    "--model samples/sogame.xml"
    "lf-lines.xml"
    "field-hockey.xml"
    "--model cut.xml"
    "missing.xml"
    "--period x samples/sogame.xml"
)
[ -f large.xml ] && runs+=("large.xml" "--period 2 --page plays large.xml")
failed=0
for args in "${runs[@]}"; do
    # shellcheck disable=SC2086 # each entry is a list of arguments
    "$linux_text" $args >linux.out 2>linux.err && linux_status=0 || linux_status=$?
    # shellcheck disable=SC2086
    run_wine 120 "$wine" "$build/kelvo-text.exe" $args >windows.out 2>windows.err </dev/null &&
        windows_status=0 || windows_status=$?
    if cmp -s linux.out windows.out && cmp -s linux.err windows.err &&
        [ "$linux_status" = "$windows_status" ]; then
        echo "same: $args ($(wc -c <linux.out) bytes, status $linux_status)"
    else
        echo "DIFFERENT: $args (status $linux_status on Linux, $windows_status on Windows)"
        diff <(od -c linux.out) <(od -c windows.out) | head -20 || true
        diff linux.err windows.err | head -5 || true
        failed=1
    fi
done
echo "windows-check: done in $((SECONDS - started)) s"
exit $failed
