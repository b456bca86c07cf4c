#!/usr/bin/env bash
# Scripted runs are reproducible: the tables of splits that `livesplit_status` prints are the
# same on every run, every game time in them is a whole number of the game's ticks (1/120 s),
# and a run at wall-clock speed gives the same game times as one in simulated time.
# Several scripts, comma separated, are played in turn (run i plays the ((i-1) mod n)-th): scripts
# that play one run in different ways must print the tables of the first.
# usage: same_tables.sh WORK_DIR RUNS SCRIPT[,SCRIPT...] REALTIME_SCRIPT|- KORDANE [ARGS...]
set -euo pipefail
work=$1 runs=$2 played_scripts=$3 realtime_script=$4
IFS=, read -r -a scripts <<< "$played_scripts"
script=${scripts[0]}
shift 4
mkdir -p "$work"

# The header, the column line and the rows of every table in a run's output.
tables() {
    grep -E '^(Timer |  segment |  +[0-9]+  )' "$1" | tr -d '\r' || true
}

play() { # NAME SCRIPT [OPTIONS...]
    local name=$1 file=$2
    shift 2
    # A fresh host folder: what an earlier run saved would change this one.
    rm -rf "$work/home-$name"
    if ! "$@" --kordane-path "$work/home-$name" --livesplit-port 0 --exec "$file" \
        > "$work/$name.out" 2>&1; then
        echo "FAILED: $file ($name) did not pass; its output is in $work/$name.out"
        exit 1
    fi
    tables "$work/$name.out" > "$work/$name.tables"
    if [ ! -s "$work/$name.tables" ]; then
        echo "FAILED: $file ($name) printed no table"
        exit 1
    fi
}

# Game times as LiveSplit's 100-ns units must be round(ticks * 10^7 / 120) for whole ticks.
check_whole_ticks() {
    awk '
        function units(text,   parts, n, seconds) {
            n = split(text, parts, /[:.]/)
            seconds = (parts[1] * 60 + parts[2]) * 60 + parts[3]
            return seconds * 10000000 + parts[4]
        }
        $1 ~ /^[0-9]+$/ && $3 != "-" {
            u = units($3)
            ticks = int(u * 120 / 10000000 + 0.5)
            if (int((ticks * 10000000 + 60) / 120) != u) {
                print "FAILED: game time " $3 " is not a whole number of ticks"; bad = 1
            }
        }
        END { exit bad }' "$1"
}

game_column() {
    awk '$1 ~ /^[0-9]+$/ { print $1, $3 }' "$1"
}

for i in $(seq "$runs"); do
    played=${scripts[$(((i - 1) % ${#scripts[@]}))]}
    play "run$i" "$played" "$@"
    check_whole_ticks "$work/run$i.tables"
    if [ "$i" -gt 1 ] && ! diff -u "$work/run1.tables" "$work/run$i.tables"; then
        echo "FAILED: run $i ($played) printed other tables than run 1 ($script)"
        exit 1
    fi
done

if [ "$realtime_script" = - ]; then
    echo "$runs runs of $played_scripts printed the same tables"
    exit 0
fi
play simulated "$realtime_script" "$@"
play realtime "$realtime_script" "$@" --realtime
if ! diff -u <(game_column "$work/simulated.tables") <(game_column "$work/realtime.tables"); then
    echo "FAILED: $realtime_script gave other game times at wall-clock speed"
    exit 1
fi
echo "$runs runs of $script printed the same tables; $realtime_script: the same game times at wall-clock speed"
