#!/usr/bin/env bash
# Builds the whole program for Windows with MinGW-w64 against the Qt that tools/windows-qt.sh
# cross-builds (first, when its folder is not complete), and packs it:
#   BUILD_DIR/Kelvo/                         the program folder: Kelvo.exe, kelvo-serve.exe,
#                                            kelvo-text.exe, DLLs, plugins, samples, help, icon
#   BUILD_DIR/Kelvo-windows-x64.zip          that folder
#   BUILD_DIR/Kelvo-windows-x64-setup.exe    the installer (NSIS)
#   tools/windows-build.sh [BUILD_DIR]       default build-windows-gui
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build=$(realpath -m "${1:-build-windows-gui}")
qt=$(realpath -m "${KELVO_QT_WINDOWS:-$HOME/.cache/kelvo/qt6-mingw-6.4.2}")
started=$SECONDS

KELVO_QT_WINDOWS=$qt tools/windows-qt.sh

cmake -S "$source_dir" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" \
      -DKELVO_QT_WINDOWS="$qt" -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
folder=$build/Kelvo
rm -rf "$folder"
cmake --install "$build" --prefix "$folder" >/dev/null
echo "windows-build: built in $((SECONDS - started)) s"

(cd "$build" && rm -f Kelvo-windows-x64.zip && cmake -E tar cf Kelvo-windows-x64.zip --format=zip Kelvo)

# The uninstaller removes exactly the packed files and then the folders, deepest first.
uninstall=$build/uninstall-files.nsh
# shellcheck disable=SC2016 # $INSTDIR is the installer's
(
    cd "$folder"
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|'
) >"$uninstall"
version=$(sed -n 's/^project(Kelvo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
makensis -V2 -DVERSION="$version" -DFOLDER="$folder" -DUNINSTALL="$uninstall" \
         -DOUTFILE="$build/Kelvo-windows-x64-setup.exe" packaging/windows/kelvo.nsi
echo "windows-build: $build/Kelvo-windows-x64.zip and Kelvo-windows-x64-setup.exe" \
     "in $((SECONDS - started)) s"
