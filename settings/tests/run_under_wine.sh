#!/usr/bin/env bash
# Runs a Windows test program under wine64 in a throwaway prefix.
# Exit 77 (skipped) when the program has not been built.
set -u
program=$1
[ -f "$program" ] || { echo "not built: $program"; exit 77; }
base=$(mktemp -d /tmp/tf-wine-XXXXXX)
export WINEPREFIX=$base/prefix WINEDEBUG=-all LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
cleanup() { /usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$base"; }
trap cleanup EXIT
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
/usr/lib/wine/wine64 "$program"
