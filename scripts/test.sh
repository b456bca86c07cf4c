#!/usr/bin/env bash
# Install what is missing, check the formatting, then build and run every test through
# ctest in four builds: debug, ASan+UBSan, TSan, and the libFuzzer targets for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
jobs=$(nproc)
for preset in debug asan tsan fuzz; do
    echo "=== $preset"
    scripts/build.sh "$preset"
    ctest --preset "$preset" -j "$jobs"
done
