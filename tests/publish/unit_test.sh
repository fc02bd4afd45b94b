#!/usr/bin/env bash
# The shipped unit file passes `systemd-analyze verify` without a word, its ExecStart pointed at
# this build's kelvo-serve (installed, systemd finds the bare name in /usr/bin or /usr/local/bin).
#   unit_test.sh UNIT_FILE SERVE_EXE
# Exits 77 (skipped) when systemd-analyze is missing.
set -euo pipefail
unit=$1
serve=$2
command -v systemd-analyze >/dev/null || { echo "skipped: systemd-analyze is missing"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
grep -q '^ExecStart=kelvo-serve ' "$unit" || fail "no ExecStart=kelvo-serve in $unit"
sed "s|^ExecStart=kelvo-serve |ExecStart=$serve |" "$unit" > "$scratch/kelvo-serve.service"
said=$(systemd-analyze verify "$scratch/kelvo-serve.service" 2>&1) || fail "$said"
[ -z "$said" ] || fail "$said"
echo "1 passed, 0 failed"
