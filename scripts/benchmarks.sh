#!/usr/bin/env bash
# Builds the release preset, runs every benchmark and writes BENCHMARKS.md from the results.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
command -v python3 >/dev/null || { apt-get install -y -qq python3 >/dev/null; }
scripts/build.sh release
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/release/kismet_bench --benchmark_format=json --benchmark_out="$out/kismet.json" >/dev/null
# Three repetitions, reported by their median: a tick is short, and a busy moment is not.
build/release/tick_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$out/tick.json" >/dev/null
build/release/plugin_cost_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$out/plugin.json" >/dev/null
build/release/gametime_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$out/gametime.json" >/dev/null
build/release/map_view_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$out/map_view.json" >/dev/null
build/release/livesplit_bench > "$out/livesplit.txt"
python3 scripts/benchmarks_report.py "$out" > BENCHMARKS.md
echo "wrote BENCHMARKS.md"
