#!/usr/bin/env bash
# Checks the release package as a runner gets it; the Windows pass of scripts/test.sh runs it
# after the windows preset is built (its kordane.exe and DLLs stand for the host).
# - scripts/package.sh here and in a copy of the sources in another folder give the same bytes;
# - the DLL imports from no DLL but the host's and Windows' own, not the C runtime's assert,
#   exports the host's three symbols, carries its version and no build folder's path;
# - unzipped into a fresh host folder named with spaces and letters outside ASCII, with only
#   the stand-in host's kordane.exe, kordanehost.dll and livesplitstandin.dll in another fresh
#   folder, a run under Wine loads the plugin from the unzipped plugins folder without an
#   error, the zip's README.txt and map-files.txt name every console command and variable the
#   plugin registers (a command added without a word for the runner fails here), and, with
#   an example copied into the maps folder, a second run reads it and plays the map.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
scripts/package.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-release/CMakeCache.txt)
name=splitwright-$version-windows-x64

# The same sources, as they are now (changes not yet committed included), in another folder:
# a fresh one, or SPLITWRIGHT_PACKAGE_CHECK_TREE, a folder kept from an earlier check (or a
# clone of the same commit) whose build is then reused. The fetched sources of Dear ImGui and
# TinyXML-2 come along, so that the copy needs no network.
copy=${SPLITWRIGHT_PACKAGE_CHECK_TREE:-$work/second-tree}
mkdir -p "$copy/build/deps"
[ "$(realpath "$copy")" != "$here" ] || fail "the second tree must be another folder"
# Only what differs is copied, and dated now, so that a kept build rebuilds exactly that.
git ls-files -co --exclude-standard -z | while IFS= read -r -d '' file; do
    if [ -e "$file" ] && ! cmp -s "$file" "$copy/$file"; then
        mkdir -p "$copy/$(dirname "$file")"
        cp "$file" "$copy/$file"
    fi
done
for deps in imgui tinyxml2; do
    [ -d "$copy/build/deps/$deps" ] || cp -r "build/deps/$deps" "$copy/build/deps/"
done
(cd "$copy" && scripts/package.sh)
for file in "$name.zip" "$name.debug"; do
    cmp "dist/$file" "$copy/dist/$file" || fail "$file differs between two builds"
done
echo "check-package: two builds in two folders give the same $name.zip and $name.debug"

unpacked=$work/unpacked
python3 -m zipfile -e "dist/$name.zip" "$unpacked"
dll=$unpacked/plugins/splitwright.dll
objdump=x86_64-w64-mingw32-objdump

# Each tool's whole output is taken first: a grep that stops reading early would fail the
# pipeline under pipefail.
headers=$("$objdump" -p "$dll")
sections=$("$objdump" -h "$dll")
texts=$(strings -el -n 3 "$dll")

# What the DLL needs at load: the host's DLL and DLLs every Windows has.
allowed=" kordanehost.dll kernel32.dll msvcrt.dll user32.dll ws2_32.dll mswsock.dll "
imports=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
for import in $imports; do
    [[ $allowed == *" $import "* ]] || fail "splitwright.dll imports $import"
done
if grep -Eqw '_assert|_wassert' <<<"$headers"; then
    fail "splitwright.dll calls the C runtime's assert: built with assertions"
fi
exported=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
    sed -n 's/^\t\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
[ "$exported" = "deleteMe exports getPlugin " ] || fail "splitwright.dll exports: $exported"
if grep -q '\.debug_' <<<"$sections"; then
    fail "splitwright.dll carries its debug information"
fi
for folder in "$here" "$copy"; do
    if grep -aqF "$folder" "$dll" "dist/$name.debug"; then
        fail "the package names the folder $folder"
    fi
done
# The version resource's texts, each name followed by its value.
for field in FileVersion ProductVersion; do
    value=$(grep -x -A1 "$field" <<<"$texts" | sed -n 2p)
    [ "$value" = "$version" ] || fail "splitwright.dll's $field is '$value', not $version"
done
(cd "$unpacked" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
echo "check-package: imports: $(echo $imports)"

# A runner's machine: the host in one folder, the package unzipped into the host's folder.
home="$work/Host Zoë Ålund Łódź"
host=$work/host-program
mkdir -p "$home" "$host"
python3 -m zipfile -e "dist/$name.zip" "$home"
# The stand-in host is these three files (its LiveSplit Server stand-in is a DLL of its own);
# no runtime DLL and nothing of the plugin's build lies beside them.
cp build/windows/kordane.exe build/windows/kordanehost.dll build/windows/livesplitstandin.dll \
    "$host/"
# Unzipped and loaded as it is: no error, and the zip's documents name every command and
# variable the plugin registers, and every map's key.
[ -d "$home/data/splitwright/maps" ] || fail "the zip holds no data/splitwright/maps folder"
scripts/wine.sh "$host/kordane.exe" --kordane-path "$home" \
    --plugin "$home/plugins/splitwright.dll" --livesplit-port 0 \
    --exec tests/package/fresh-install.cfg > "$work/fresh.out" 2>&1 ||
    { cat "$work/fresh.out"; fail "the unzipped package does not load under Wine"; }
tests/package/check_fresh_output.sh "$work/fresh.out" || fail "a fresh install reports an error"
python3 scripts/check_documented_commands.py "$work/fresh.out" "$home/README.txt" \
    "$home/data/splitwright/map-files.txt" || fail "the zip's documents miss a command"
echo "check-package: a fresh install loads without an error; its documents name every command"
cp "$home/data/splitwright/examples/lighthouse-loop.cfg" "$home/data/splitwright/maps/"
scripts/wine.sh "$host/kordane.exe" --kordane-path "$home" \
    --plugin "$home/plugins/splitwright.dll" --livesplit-port 0 \
    --exec tests/package/installed-package.cfg \
    -c "plugin info splitwright" -c "expect log (class Splitwright, version $version) registered:" ||
    fail "the unzipped package does not play under Wine"
echo "check-package: dist/$name.zip passes"
