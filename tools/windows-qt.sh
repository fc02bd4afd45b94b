#!/usr/bin/env bash
# Cross-builds the Qt 6 libraries the Windows program needs (Core, Gui, Widgets, Network with
# Schannel, PrintSupport) from Debian's qt6-base source with MinGW-w64, against the host's Qt tools.
# libqrencode, which the main window's QR code needs, is built the same way from Debian's source.
#   tools/windows-qt.sh            installs into $KELVO_QT_WINDOWS or ~/.cache/kelvo/qt6-mingw-6.4.2
# Does nothing when that folder already holds a complete build. Needs the packages that
# KELVO_WINDOWS_CHECK=1 tools/install-deps.sh installs. Runs at the lowest priority: it takes long.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
qt_version=6.4.2
prefix=$(realpath -m "${KELVO_QT_WINDOWS:-$HOME/.cache/kelvo/qt6-mingw-$qt_version}")
work=$(realpath -m "${KELVO_QT_WINDOWS_WORK:-$HOME/.cache/kelvo/qt6-mingw-work}")
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
complete_mark=$prefix/kelvo-build-complete
started=$SECONDS

if [ -f "$complete_mark" ]; then
    echo "windows-qt: $prefix is complete"
    exit 0
fi

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
case $host_version in
    "$qt_version"+*) ;;
    *) echo "windows-qt: the host tools are Qt $host_version, not $qt_version" >&2; exit 1 ;;
esac

low_priority=(nice -n 19)
command -v ionice >/dev/null && low_priority+=(ionice -c3)

# Private apt folders: the machine's own sources, lists and caches stay as they are.
apt_dir=$work/apt
apt_options=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/parts"
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
             -o APT::Sandbox::User=root)

# The deb-src lines follow the machine's Debian entries: same mirror, suites and keyring.
debian_source_lines() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]\+\(.*\)$/deb-src \1/p' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v RS= '
            /(^|\n)Types:[^\n]*deb/ {
                uris = suites = comps = key = ""
                n = split($0, lines, "\n")
                for (i = 1; i <= n; i++) {
                    if (lines[i] ~ /^URIs:/) uris = substr(lines[i], 6)
                    else if (lines[i] ~ /^Suites:/) suites = substr(lines[i], 8)
                    else if (lines[i] ~ /^Components:/) comps = substr(lines[i], 12)
                    else if (lines[i] ~ /^Signed-By:/) key = substr(lines[i], 11)
                }
                gsub(/^[ \t]+|[ \t]+$/, "", key)
                option = key == "" ? "" : "[signed-by=" key "] "
                split(uris, u, " "); split(suites, s, " ")
                for (i in u) for (j in s) if (u[i] != "" && s[j] != "") print "deb-src " option u[i] " " s[j] comps
            }' "$file"
    done
}

# The files the .dsc lists, each checked against its SHA-256 there; the .dsc itself apt checked
# against Debian's signed index. Prints the names of the files that are missing.
missing_source_files() { # dsc
    local sum size name
    while read -r sum _ name; do
        [ -n "$name" ] || continue
        if [ -f "$work/download/$name" ]; then
            echo "$sum  $work/download/$name" | sha256sum --check --status ||
                { echo "windows-qt: $name does not match its checksum" >&2; exit 1; }
        else
            echo "$name"
        fi
    done < <(sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) \([0-9]*\) \(.*\)$/\1 \2 \3/p' "$1")
}

fetch_source() { # package version folder
    local package=$1 version=$2 into=$3
    [ -f "$into/.kelvo-unpacked" ] && return 0
    mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$work/download"
    if [ ! -s "$apt_dir/sources.list" ]; then
        debian_source_lines | grep -E '/debian(-security)?/? ' | sort -u >"$apt_dir/sources.list"
        [ -s "$apt_dir/sources.list" ] || { echo "windows-qt: no Debian entry in /etc/apt" >&2; exit 1; }
        apt-get "${apt_options[@]}" -qq update
    fi
    # A mirror may lack the Debian packaging of a source; the upstream tarball is all the build needs.
    (cd "$work/download" && apt-get "${apt_options[@]}" -qq --download-only source "$package=$version") ||
        echo "windows-qt: not every file of $package came; building from what did" >&2
    local dsc=$work/download/${package}_${version#*:}.dsc missing
    [ -f "$dsc" ] || { echo "windows-qt: no $package $version source in Debian" >&2; exit 1; }
    missing=$(missing_source_files "$dsc")
    rm -rf "$into"
    if [ -z "$missing" ]; then
        dpkg-source -x "$dsc" "$into" >"$work/$package-unpack.log" 2>&1 ||
            { cat "$work/$package-unpack.log" >&2; exit 1; }
    elif ! grep -q '\.debian\.tar\.' <<<"$missing" || [ "$(wc -l <<<"$missing")" -ne 1 ]; then
        echo "windows-qt: missing $missing" >&2
        exit 1
    else
        mkdir -p "$into"
        tar -xf "$work/download/${package}_${version%-*}.orig.tar."* -C "$into" --strip-components=1
    fi
    touch "$into/.kelvo-unpacked"
}

# Only what the program uses; the bundled third-party libraries, since nothing of the host may leak
# into a Windows build (no pkg-config). Debian's source leaves out the tablet library. Without
# Direct2D, Qt 6.4's DirectWrite 3 font database does not link (it needs a Direct2D-only helper):
# it goes, and the GDI font database and engine draw the text.
qt_features=(
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF -DFEATURE_sql=OFF
    -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_pkg_config=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
    -DFEATURE_zstd=OFF -DFEATURE_brotli=OFF -DFEATURE_libproxy=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_openssl=OFF -DFEATURE_schannel=ON -DFEATURE_network=ON -DFEATURE_printsupport=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF
)

# Two faults of Qt 6.4.2 with Direct2D and OpenGL off, as here, mended in the source:
# - Gui builds its DirectWrite font engine only with Direct2D, yet PrintSupport uses it whenever
#   DirectWrite is on (it would not link): it takes it under Gui's condition;
# - "dynamicgl" stays on without OpenGL, and the platform plugin then asks OpenGL whether it is
#   software (it would not compile).
patch_qt_source() {
    local print=$work/qtbase/src/printsupport/platform/windows/qprintengine_win.cpp
    local window=$work/qtbase/src/plugins/platforms/windows/qwindowswindow.cpp
    grep -q '^#if QT_CONFIG(directwrite)$' "$print" &&
        sed -i 's/^#if QT_CONFIG(directwrite)$/#if QT_CONFIG(directwrite) \&\& QT_CONFIG(direct2d)/' "$print"
    grep -q '^#if QT_CONFIG(dynamicgl)$' "$window" &&
        sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$window"
    return 0
}

build_qt() {
    local build=$work/qtbase-build
    mkdir -p "$build"
    echo "windows-qt: building Qt $qt_version into $prefix (log: $build/build.log)"
    "${low_priority[@]}" cmake -G Ninja -S "$work/qtbase" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" -DKELVO_MINGW_SHARED_RUNTIME=ON \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
        "${qt_features[@]}" >"$build/configure.log" 2>&1 ||
        { tail -40 "$build/configure.log" >&2; exit 1; }
    "${low_priority[@]}" cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 ||
        { tail -40 "$build/build.log" >&2; exit 1; }
    cmake --install "$build" >"$build/install.log"
}

build_qrencode() {
    local version build=$work/qrencode-build
    version=$(dpkg-query -W -f='${source:Version}' libqrencode-dev)
    fetch_source qrencode "$version" "$work/qrencode"
    "${low_priority[@]}" cmake -S "$work/qrencode" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" -DKELVO_MINGW_SHARED_RUNTIME=ON \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DWITH_TOOLS=OFF -DWITH_TESTS=OFF >"$build.log" 2>&1 || { tail -40 "$build.log" >&2; exit 1; }
    "${low_priority[@]}" cmake --build "$build" -j"$(nproc)" >>"$build.log" 2>&1 ||
        { tail -40 "$build.log" >&2; exit 1; }
    cmake --install "$build" >>"$build.log"
}

fetch_source qt6-base "$host_version" "$work/qtbase"
patch_qt_source
echo "windows-qt: source ready in $((SECONDS - started)) s"
[ -f "$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ] &&
    [ -f "$prefix/plugins/platforms/qwindows.dll" ] || build_qt
echo "windows-qt: Qt built in $((SECONDS - started)) s"
[ -f "$prefix/lib/libqrencode.a" ] || build_qrencode
touch "$complete_mark"
echo "windows-qt: done in $((SECONDS - started)) s"
