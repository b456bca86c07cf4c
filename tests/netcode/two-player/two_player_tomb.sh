#!/usr/bin/env bash
# Two kordane processes in one match of Orvel's Egyptian Tomb. Each player's LiveSplit is on
# a machine of its own, so the joining player runs in a network namespace of its own; the
# match is carried over a Unix socket. The hosting player's LiveSplit takes a free port.
# usage: two_player_tomb.sh KORDANE WORK_DIR
set -uo pipefail
kordane=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work"
socket="$work/match.sock"
fifo="$work/client.in"
mkfifo "$fifo"

if ! unshare -n true 2>/dev/null; then
    echo "this test needs a network namespace of its own (run as root)"
    exit 1
fi

# The client listens; it follows in real time, reading further commands from the fifo.
unshare -n sh -c 'ip link set lo up && exec "$@"' sh \
    "$kordane" --realtime --kordane-path "$work/client-home" --player-id 2 --player-name Partner \
    --netcode-listen "$socket" --exec "$here/client.cfg" --interactive \
    < "$fifo" > "$work/client.log" 2>&1 &
client=$!
exec 3> "$fifo"

for _ in $(seq 100); do
    grep -q "Ready to go." "$work/client.log" && break
    sleep 0.1
done
if ! grep -q "Ready to go." "$work/client.log"; then
    echo "the client never got ready:"; cat "$work/client.log"; kill $client; exit 1
fi

"$kordane" --kordane-path "$work/host-home" --livesplit-port 0 --player-id 1 --player-name Host \
    --netcode-join "$socket" --exec "$here/host.cfg" > "$work/host.log" 2>&1
host_status=$?
sleep 0.5
echo "exec $here/client-checks.cfg" >&3
echo "quit" >&3
exec 3>&-
wait $client

echo "--- host"; cat "$work/host.log"
echo "--- client"; cat "$work/client.log"
if [ $host_status -ne 0 ] || grep -q "^error:" "$work/client.log"; then
    echo "FAILED"
    exit 1
fi
echo "both timers ended with the same splits"
