#!/usr/bin/env bash
# Builds the release package a runner installs:
#   dist/splitwright-VERSION-windows-x64.zip     laid out as the host's folder (README.txt says
#                                                what is in it), its empty maps folder included
#   dist/splitwright-VERSION-windows-x64.debug   the DLL's symbols, for reading crash reports
# The DLL is the windows-release preset's (build/windows-release): optimised, without assertions,
# its symbols moved to the .debug file. Two runs from the same sources, in any two folders and
# at any two times, give the same bytes: the zip's entries are dated with the last commit
# (SOURCE_DATE_EPOCH when it is set).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --windows

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        { echo "package: not a git clone; set SOURCE_DATE_EPOCH to date the zip's entries" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH

cmake --preset windows-release >/dev/null
cmake --build --preset windows-release
build=build/windows-release
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=splitwright-$version-windows-x64
objcopy=x86_64-w64-mingw32-objcopy

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p dist "$stage/plugins" "$stage/data/splitwright/maps" "$stage/data/splitwright/examples"
rm -f "dist/$name.zip" "dist/$name.debug"

# The symbols go to a file of their own; the DLL keeps only its name and checksum, by which a
# debugger finds it beside the DLL. objcopy stamps the files it writes with SOURCE_DATE_EPOCH:
# 0 here, as the linker left it, so that the DLL's bytes depend on the code alone.
SOURCE_DATE_EPOCH=0 "$objcopy" --only-keep-debug "$build/splitwright.dll" "dist/$name.debug"
SOURCE_DATE_EPOCH=0 "$objcopy" --strip-all --add-gnu-debuglink="dist/$name.debug" \
    "$build/splitwright.dll" "$stage/plugins/splitwright.dll"

# The folder the plugin reads is empty: examples there would fill a runner's chooser, and any
# other file there is reported as not a map file. The map-file reference sits beside it.
cp maps/*.cfg "$stage/data/splitwright/examples/"
cp docs/map-files.md "$stage/data/splitwright/map-files.txt"
sed "s/@VERSION@/$version/g" packaging/README.txt > "$stage/README.txt"
cp LICENSE "$stage/"
sums=$(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort | xargs -d '\n' sha256sum)
printf '%s\n' "$sums" > "$stage/SHA256SUMS"

python3 scripts/zip_folder.py "$stage" "dist/$name.zip" "$SOURCE_DATE_EPOCH"
echo "$(stat -c %s "dist/$name.zip") bytes, SHA-256 $(sha256sum "dist/$name.zip" | cut -d' ' -f1)"
echo "dist/$name.zip"
