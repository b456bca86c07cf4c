#!/usr/bin/env bash
# Runs the conformance driver against livesplit-core (through Node) and the stand-in server.
# usage: conformance.sh WORK_DIR LIVESPLIT_SERVER CONFORMANCE_DRIVER
set -euo pipefail
work=$1
livesplit_server=$2
driver=$3
here=$(cd "$(dirname "$0")" && pwd)

mkdir -p "$work"
if [ ! -f "$work/node_modules/livesplit-core/package.json" ]; then
    npm install --silent --no-audit --no-fund --no-save --no-package-lock --prefix "$work" \
        livesplit-core@0.10.2 >/dev/null
fi

cleanup() { kill "${reference_pid:-}" "${standin_pid:-}" 2>/dev/null || true; }
trap cleanup EXIT

# A file left by an earlier run would be read before this run's servers have written theirs.
rm -f "$work/reference.port" "$work/standin.log"
NODE_PATH="$work/node_modules" node "$here/reference-server.js" 3 > "$work/reference.port" &
reference_pid=$!
"$livesplit_server" --port 0 --segments 3 > "$work/standin.log" &
standin_pid=$!
for _ in $(seq 100); do
    if [ -s "$work/reference.port" ] && grep -q "Listening on" "$work/standin.log"; then
        break
    fi
    sleep 0.1
done
reference_port=$(head -n1 "$work/reference.port" 2>/dev/null || true)
standin_port=$(sed -n 's/^Listening on 127.0.0.1:\([0-9][0-9]*\).*/\1/p' "$work/standin.log" \
               2>/dev/null || true)
if ! [[ "$reference_port" =~ ^[0-9]+$ && "$standin_port" =~ ^[0-9]+$ ]]; then
    echo "the servers did not say their ports (livesplit-core's: '$reference_port'," \
         "the stand-in's: '$standin_port')"
    cat "$work/standin.log"
    exit 1
fi
"$driver" "$reference_port" "$standin_port"
