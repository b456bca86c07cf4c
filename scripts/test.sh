#!/usr/bin/env bash
# Install what is missing, check the formatting, then build and run every test through ctest
# in five builds: debug, ASan+UBSan, TSan, the libFuzzer targets for a bounded time, and the
# Windows build (mingw-w64) under Wine, whose pass also checks the release package
# (scripts/check-package.sh). Each pass says how long it took and lists its ten slowest tests
# beside their time limits.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --windows
scripts/check-format.sh
# Tests spend much of their time waiting on sockets, timers and child processes: twice as many
# as there are processors keep them busy.
jobs=$(($(nproc) * 2))
for preset in debug asan tsan fuzz windows; do
    echo "=== $preset"
    started=$SECONDS
    scripts/build.sh "$preset"
    junit="build/$preset/ctest-junit.xml"
    retry=()
    if [ "$preset" = windows ]; then
        # Under Wine a test program has, very rarely, ended at once without a word of output
        # (once in the Windows passes of a day's work, each of some 560 programs; the same
        # tests never failed so on Linux, where they run three times over with no second
        # chance). Such a test runs once more; its failure stays in the output above.
        retry=(--repeat until-pass:2)
    fi
    ctest --preset "$preset" -j "$jobs" --output-junit "$PWD/$junit" "${retry[@]}"
    if [ "$preset" = windows ]; then
        scripts/check-package.sh
    fi
    echo "=== $preset passed in $((SECONDS - started)) s; its slowest tests:"
    scripts/slowest_tests.py "$preset" "$junit" <(ctest --preset "$preset" --show-only=json-v1)
done
