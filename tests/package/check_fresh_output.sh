#!/usr/bin/env bash
# Fails when the output of a plugin load in a fresh host folder reports an error: a line of the
# host's "error:", a map-file line other than the empty folder's, or any Map Tools line.
# usage: check_fresh_output.sh OUTPUT
set -euo pipefail
problems=$(tr -d '\r' < "$1" | grep -E -i '^error|^Map Tools: |^Map files: ' |
    grep -v -E '^Map files: no map files \(\*\.cfg\) in ' || true)
if [ -n "$problems" ]; then
    echo "a fresh install reports:" >&2
    echo "$problems" >&2
    exit 1
fi
