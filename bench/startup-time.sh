#!/usr/bin/env bash
# Time from process start to the main window shown: Kelvo ends itself after its first paint
# (KELVO_EXIT_WHEN_SHOWN), and hyperfine times whole runs in a fresh start directory under Xvfb.
#   bench/startup-time.sh [path/to/Kelvo]      default: build-run/Kelvo (./run.sh builds it)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kelvo=$(readlink -f "${1:-$root/build-run/Kelvo}")
for tool in xvfb-run hyperfine; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (apt-get install $tool)"; exit 1; }
done
if [ "${2:-}" != "--inner" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$kelvo" --inner
fi
start=$(mktemp -d)
trap 'rm -rf "$start"' EXIT
data=$(dirname "$kelvo")
cp "$data/soccer.ico" "$data/hsetup.rtf" "$data/hviewer.rtf" "$start/"
cp -r "$data/samples" "$start/"
cd "$start"
export KELVO_EXIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=xcb
hyperfine -N --warmup 3 --runs 30 --export-json "$start/times.json" "$kelvo"
python3 - "$start/times.json" <<'PY'
import json, statistics, sys
times = json.load(open(sys.argv[1]))["results"][0]["times"]
print(f"median: {statistics.median(times) * 1000:.1f} ms over {len(times)} runs")
PY
