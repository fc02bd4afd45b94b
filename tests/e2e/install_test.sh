#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts the installed launcher in a fresh per-user
# start directory: the layout is complete and the launcher seeds the directory and starts Kelvo.
#   install_test.sh BUILD_DIR
# Exits 77 (skipped) when xvfb-run is missing.
set -euo pipefail
build=$(readlink -f "$1")
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
for file in bin/kelvo bin/kelvo-text libexec/kelvo/Kelvo libexec/kelvo/kelvo-pdf.so \
            libexec/kelvo/kelvo-sound.so share/applications/kelvo.desktop \
            share/kelvo/hsetup.rtf share/kelvo/hviewer.rtf share/kelvo/soccer.ico \
            share/kelvo/samples/sogame.xml share/icons/hicolor/48x48/apps/kelvo.png; do
    [ -e "$prefix/$file" ] || fail "not installed: $file"
done
grep -qx "Exec=kelvo %f" "$prefix/share/applications/kelvo.desktop" || fail "desktop entry"
if [ -e "$build/kelvo-serve" ]; then
    for file in bin/kelvo-serve lib/systemd/system/kelvo-serve.service \
                lib/sysusers.d/kelvo-serve.conf share/kelvo/nginx/kelvo.conf \
                share/kelvo/nginx/kelvo-nchan.conf share/kelvo/nginx/kelvo-games.conf; do
        [ -e "$prefix/$file" ] || fail "not installed: $file"
    done
fi

start="$scratch/home/kelvo"
cd "$scratch"
status=0
KELVO_START_DIR="$start" KELVO_EXIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=xcb \
    xvfb-run -a "$prefix/bin/kelvo" || status=$?
[ "$status" -eq 0 ] || fail "the launcher ended with status $status"
for file in hsetup.rtf hviewer.rtf soccer.ico samples/sogame.xml samples/vseas.xml; do
    [ -e "$start/$file" ] || fail "start directory not seeded with $file"
done
grep -qx "Sequence=2" "$start/ovraso.ini" || fail "Kelvo did not run in the start directory"
echo "1 passed, 0 failed"
