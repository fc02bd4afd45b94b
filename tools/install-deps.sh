#!/usr/bin/env bash
# Installs the Debian packages Kelvo needs to build, test and run; prints the command when not root.
set -euo pipefail
packages=(g++ cmake make pkg-config googletest libgtest-dev libbenchmark-dev libexpat1-dev
          qt6-base-dev libgl-dev xvfb xauth xdotool fonts-dejavu-core clang
          libcairo2-dev poppler-utils
          libboost-dev libqrencode-dev chromium chromium-driver python3-selenium nginx-light)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
