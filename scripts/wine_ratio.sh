#!/usr/bin/env bash
# How much longer every scripted run of scenarios/ takes under Wine than on Linux, measured side
# by side: each scenario is played by the Linux kordane and then by the Windows one under Wine,
# in turns, so that whatever else loads the machine weighs on both alike. Prints a Markdown table
# of wall-clock seconds (the median of the rounds) and their ratio.
# usage: scripts/wine_ratio.sh [LINUX_BUILD [WINDOWS_BUILD [ROUNDS [SCENARIO.cfg...]]]]
#        defaults: build/debug build/windows 3 scenarios/*.cfg (the builds of the debug and
#        Windows test passes, every scenario)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=${1:-build/debug} windows=${2:-build/windows} rounds=${3:-3}
shift $(($# < 3 ? $# : 3))
[ $# -gt 0 ] || set -- scenarios/*.cfg
for program in "$linux/kordane" "$windows/kordane.exe"; do
    [ -x "$program" ] || { echo "wine_ratio.sh: no $program (scripts/build.sh builds it)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds one run takes, as ctest runs a scenario: a fresh host folder and a free port.
play() { # NAME PROGRAM...  (plays $scenario)
    local name=$1 home=$work/$1
    shift
    rm -rf "$home"
    local started ended
    started=$(date +%s.%N)
    if ! "$@" --kordane-path "$home" --livesplit-port 0 --exec "$scenario" >"$home.out" 2>&1; then
        echo "wine_ratio.sh: $scenario failed ($name); output:" >&2
        cat "$home.out" >&2
        exit 1
    fi
    ended=$(date +%s.%N)
    awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.3f\n", b - a }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Wine's server starts once, before the first figure, and stays for the whole measurement.
scripts/wine.sh cmd /c exit >/dev/null 2>&1 || true

echo "| scenario | Linux | Wine | Wine / Linux |"
echo "|---|---|---|---|"
: >"$work/rows"
for scenario in "$@"; do
    name=$(basename "$scenario" .cfg)
    : >"$work/linux.times"
    : >"$work/wine.times"
    for _ in $(seq "$rounds"); do
        play linux "$linux/kordane" >>"$work/linux.times"
        play wine scripts/wine.sh "$windows/kordane.exe" >>"$work/wine.times"
    done
    l=$(median <"$work/linux.times")
    w=$(median <"$work/wine.times")
    echo "$name $l $w" | tee -a "$work/rows" |
        awk '{ printf "| %s | %.2f s | %.2f s | %.1f |\n", $1, $2, $3, $3 / $2 }'
done
awk '{ l += $2; w += $3 } END { printf "| all | %.2f s | %.2f s | %.1f |\n", l, w, w / l }' \
    "$work/rows"
echo
echo "Rounds: $rounds; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)."
