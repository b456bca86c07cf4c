#!/usr/bin/env bash
# The runner's documents (packaging/README.txt and docs/map-files.md, as the release zip
# carries them) name every console command and variable the plugin registers, and every map
# key; a fresh host folder's load reports no error.
# usage: documented_commands.sh WORK_DIR KORDANE [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$1
shift
rm -rf "$work"
mkdir -p "$work"
"$@" --kordane-path "$work/home" --livesplit-port 0 --exec "$root/tests/package/fresh-install.cfg" \
    > "$work/fresh.out" 2>&1 || { cat "$work/fresh.out"; exit 1; }
"$root/tests/package/check_fresh_output.sh" "$work/fresh.out"
python3 "$root/scripts/check_documented_commands.py" "$work/fresh.out" \
    "$root/packaging/README.txt" "$root/docs/map-files.md"
