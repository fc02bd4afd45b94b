#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer from its run directory:
#   ./run.sh              the main window, showing the sample game
#   ./run.sh game.xml     the viewer on that game at once
#   ./run.sh -v           view-only mode
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
build=build-run  # the preset release
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
arg=${1:-}
if [ -n "$arg" ] && [ "$arg" != "-v" ]; then arg=$(realpath "$arg"); fi
cd "$build"
if [ -x ./Kelvo ]; then
    if [ -z "$arg" ]; then arg="$PWD/samples/sogame.xml"; fi
    exec ./Kelvo "$arg"
fi
exec ./kelvo-text --model "${arg:-samples/sogame.xml}"
