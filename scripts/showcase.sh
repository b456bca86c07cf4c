#!/usr/bin/env bash
# The main job: install what is missing, build, and play the showcase in the stand-in host.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh release
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
build/release/kordane --kordane-path "$home" --exec scenarios/showcase.cfg
