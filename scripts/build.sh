#!/usr/bin/env bash
# Configures and builds one preset: scripts/build.sh [debug|release|asan|tsan|clang|fuzz|windows|windows-release]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
