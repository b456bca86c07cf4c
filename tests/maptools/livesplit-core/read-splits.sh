#!/usr/bin/env bash
# Every map's splits file as the plugin writes it, read by livesplit-core's own parser (through
# Node): a LiveSplit splits file with one segment per split of the map's splitter, named alike.
# usage: read-splits.sh NODE_WORK_DIR OUT_DIR MAPTOOLS_TESTS
set -euo pipefail
work=$1
out=$2
tests=$3
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$work"
if [ ! -f "$work/node_modules/livesplit-core/package.json" ]; then
    npm install --silent --no-audit --no-fund --no-save --no-package-lock --prefix "$work" \
        livesplit-core@0.10.2 >/dev/null
fi

rm -rf "$out"
SPLITWRIGHT_SPLITS_OUT="$out" "$tests" --gtest_brief=1 \
    --gtest_filter=SplitsFiles.EveryMapWritesOneNamedSegmentPerSplit
NODE_PATH="$work/node_modules" node "$here/read-splits.js" "$out"
