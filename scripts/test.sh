#!/usr/bin/env bash
# Install what is missing, build, check the formatting and run every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
scripts/build.sh debug
ctest --preset debug -j "$(nproc)"
