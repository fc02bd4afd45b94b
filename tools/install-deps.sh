#!/usr/bin/env bash
# Installs the Debian packages Kelvo needs to build, test and run; prints the command when not root.
# With KELVO_WINDOWS_CHECK=1 it adds the cross compiler and Wine that tools/windows-check.sh uses;
# KELVO_WINDOWS_GUI=1 adds to them what the Qt cross build, the installer and
# tools/windows-gui-check.sh need.
set -euo pipefail
packages=(g++ cmake make pkg-config googletest libgtest-dev libbenchmark-dev libexpat1-dev
          qt6-base-dev libgl-dev xvfb xauth xdotool fonts-dejavu-core clang clang-format
          libcairo2-dev libpango1.0-dev librsvg2-dev libfontconfig-dev poppler-utils qpdf time
          libboost-dev libqrencode-dev zlib1g-dev chromium chromium-driver python3-selenium nginx-light
          libnginx-mod-nchan redis-server
          qt6-multimedia-dev dbus-daemon python3-dbus python3-gi
          libssl-dev libsqlite3-dev nlohmann-json3-dev python3-cryptography)
windows_packages=(g++-mingw-w64-x86-64-posix wine64)
windows_gui_packages=(ninja-build dpkg-dev nsis curl python3-pil libz-mingw-w64-dev)

missing_of() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

install() {
    [ $# -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y $*" >&2
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${extra_options[@]}" "$@"
}

extra_options=()
mapfile -t missing < <(missing_of "${packages[@]}")
install "${missing[@]}"
if [ "${KELVO_WINDOWS_GUI:-0}" = 1 ]; then
    windows_packages+=("${windows_gui_packages[@]}")
fi
if [ "${KELVO_WINDOWS_CHECK:-0}" = 1 ] || [ "${KELVO_WINDOWS_GUI:-0}" = 1 ]; then
    # Wine's recommended packages (fonts, sound, Mono and Gecko helpers) are not needed headless.
    extra_options=(--no-install-recommends)
    mapfile -t missing < <(missing_of "${windows_packages[@]}")
    install "${missing[@]}"
fi

# The npm packages, each folder pinned by its lock file: axe-core for the browser tests and
# Lighthouse for the web benchmark (tests/web/npm), the web page files' linters (tools/web-lint).
# Once installed, nothing is fetched again until the lock file changes.
root="$(cd "$(dirname "$0")/.." && pwd)"
if ! command -v npm >/dev/null 2>&1; then
    mapfile -t missing < <(missing_of nodejs npm)
    install "${missing[@]}"
fi
npm_install() {
    local dir="$root/$1" marker="$2"
    if [ ! -d "$dir/node_modules/$marker" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules" ]; then
        npm ci --prefix "$dir" --no-audit --no-fund --loglevel=error
    fi
}
npm_install tests/web/npm axe-core
npm_install tools/web-lint eslint
