#!/usr/bin/env bash
# The main job: install what is missing, build, and play the showcase in the stand-in host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only what the showcase runs: the host, the plugin and the stand-ins it links (the tests and
# benchmarks are the test command's).
cmake --preset release >/dev/null
cmake --build --preset release --target kordane splitwright
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
build/release/kordane --kordane-path "$home" --exec scenarios/showcase.cfg
