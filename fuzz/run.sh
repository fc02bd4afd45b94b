#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one of them on a corpus seeded from samples/ and
# fuzz/seeds/ (small files with every element kind, so each run is quick).
#   fuzz/run.sh [readers|pages] [seconds]      (defaults: readers, 660)
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-readers}
seconds=${2:-660}
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVO_FUZZ=ON \
    -DKELVO_GUI=OFF -DKELVO_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target "kelvo_fuzz_$target"
corpus=fuzz/corpus-run/$target
mkdir -p "$corpus" fuzz/corpus-run/crashes
cp -n samples/*.xml fuzz/seeds/*.xml "$corpus"/
exec "$build/kelvo_fuzz_$target" "$corpus" -dict=fuzz/xml.dict -max_total_time="$seconds" -max_len=8192 \
    -timeout=10 -print_final_stats=1 -artifact_prefix=fuzz/corpus-run/crashes/
