#!/usr/bin/env bash
# Installs the Debian packages Kelvo needs to build, test and run; prints the command when not root.
# With KELVO_WINDOWS_CHECK=1 it adds the cross compiler and Wine for tools/windows-check.sh.
set -euo pipefail
packages=(g++ cmake make pkg-config googletest libgtest-dev libbenchmark-dev libexpat1-dev
          qt6-base-dev libgl-dev xvfb xauth xdotool fonts-dejavu-core clang)
if [ "${KELVO_WINDOWS_CHECK:-0}" = 1 ]; then
    packages+=(g++-mingw-w64-x86-64-posix wine64)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
