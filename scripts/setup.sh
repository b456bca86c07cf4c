#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, when any is missing.
#   scripts/setup.sh            what the Linux builds need
#   scripts/setup.sh --windows  also the mingw-w64 toolchain, Wine, and the sources of Dear ImGui
#                               and GoogleTest that the Windows build compiles itself (and what
#                               scripts/package.sh needs)
set -euo pipefail
cd "$(dirname "$0")/.."

windows=false
[ "${1:-}" = "--windows" ] && windows=true

packages=(
    cmake ninja-build g++ clang pkg-config clang-format
    libimgui-dev libstb-dev libasio-dev libtinyxml2-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libglfw3-dev libgl-dev xvfb xauth libclang-rt-14-dev
)
if $windows; then
    # binutils' objcopy and objdump for Windows, and python3's zipfile: the release package.
    packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 googletest dpkg-dev
               python3)
fi

# Node runs the timer engine the stand-in LiveSplit Server is checked against.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

$windows || exit 0

# The sources of a library the Windows build compiles itself, the very version the Linux
# build uses from Debian, from Debian's source package: fetch_sources SOURCE DEV_PACKAGE DIR FILE
fetch_sources() {
    local source=$1 dev_package=$2 dir=$3 file=$4
    [ -f "$dir/$file" ] && return 0
    local sources=/etc/apt/sources.list.d/splitwright-deb-src.sources
    if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
        # From the machine's own Debian source, so that a local mirror or a proxy serves it too.
        local entry
        entry=$(scripts/deb-src-entry.sh)
        printf '%s\n' "$entry" | "${sudo_cmd[@]}" tee "$sources" >/dev/null
        "${sudo_cmd[@]}" apt-get update -qq
    fi
    local version work
    version=$(dpkg-query -W -f='${source:Version}' "$dev_package")
    work=$(mktemp -d)
    (cd "$work" && apt-get source -qq "$source=$version" >/dev/null 2>&1) ||
        { echo "setup: cannot fetch the sources of $source $version" >&2; exit 1; }
    mkdir -p build/deps
    rm -rf "$dir"
    mv "$work/$source"-*/ "$dir"
    rm -rf "$work"
}

# Dear ImGui, for the plugin; TinyXML-2, for the stand-in LiveSplit Server's splits files.
fetch_sources imgui libimgui-dev build/deps/imgui imgui.cpp
fetch_sources tinyxml2 libtinyxml2-dev build/deps/tinyxml2 tinyxml2.cpp
