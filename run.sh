#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer from its run directory:
#   ./run.sh              the main window, showing the sample game
#   ./run.sh game.xml     the viewer on that game at once
#   ./run.sh -v           view-only mode
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=build-run
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
arg=${1:-}
if [ -n "$arg" ] && [ "$arg" != "-v" ]; then arg=$(realpath "$arg"); fi
cd "$build"
if [ -x ./Kelvo ]; then
    if [ -z "$arg" ]; then arg="$PWD/samples/sogame.xml"; fi
    exec ./Kelvo "$arg"
fi
exec ./kelvo-text --model "${arg:-samples/sogame.xml}"
