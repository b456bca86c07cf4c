#!/usr/bin/env bash
# Runs a Windows program under Wine: scripts/wine.sh PROGRAM.exe [ARGUMENTS...]
# Wine keeps its state in a folder of this project's (created on first use, which takes about
# 20 s), says nothing of its own, and never offers to install Mono or Gecko.
set -euo pipefail
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/splitwright/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine reads the command line in the locale's character set: UTF-8, so every name survives.
case "$(locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) export LC_ALL=C.UTF-8 ;;
esac
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo "$(dirname "$(readlink -f "$wine")")/wineserver")

mkdir -p "$WINEPREFIX"
# Wine's server and its services outlive the program that starts them. Started here, detached
# from the caller's output, they do not hold a test runner's pipe open; the server stays for a
# minute after the last program, so a run of many programs starts Wine once.
if "$wineserver" -p60 </dev/null >/dev/null 2>&1; then
    "$wine" wineboot --init </dev/null >/dev/null 2>&1 || true
fi
exec "$wine" "$@"
