#!/usr/bin/env bash
# Fails when a C++ file of the project is not as clang-format (and .clang-format) would write it.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z -- '*.cpp' '*.h'
else
    find src tests bench fuzz -name '*.cpp' -print0 -o -name '*.h' -print0
fi | xargs -0 clang-format --dry-run --Werror
