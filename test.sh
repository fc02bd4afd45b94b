#!/usr/bin/env bash
# Installs what is missing, checks the formatting, the layers' includes and the web page files,
# builds with AddressSanitizer and UBSan (the preset asan, in build-test), and runs every test.
# KELVO_WINDOWS_CHECK=1 adds the Windows build and its tests under Wine (tools/windows-check.sh);
# KELVO_WINDOWS_GUI=1 the whole Windows program, its packages and its checks under Wine
# (tools/windows-gui-check.sh; the first run cross-builds Qt, about half an hour on two cores).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/check-format.sh
tools/check-includes.py
tools/check-web-assets.sh
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# The leak checker's walk over dynamic thread-local storage crashes on a block of the printer
# plugin's libraries (glibc's newer layout); the leak check itself stays on.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
# No list of the suppressions used: tests compare what a program writes on standard error.
export LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp":print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1
ctest --preset asan -j"$(nproc)"
if [ "${KELVO_WINDOWS_CHECK:-0}" = 1 ]; then
    tools/windows-check.sh build-test/kelvo-text build-windows
fi
if [ "${KELVO_WINDOWS_GUI:-0}" = 1 ]; then
    tools/windows-gui-check.sh build-test build-windows-gui
fi
