#!/usr/bin/env bash
# Runs a Windows test program under wine64 in a throwaway prefix.
# A program not built fails: `make dlls` (or `make test`) builds it.
set -u
program=$1
[ -f "$program" ] || { echo "not built: $program (make dlls builds it)"; exit 1; }
base=$(mktemp -d /tmp/tf-wine-XXXXXX)
export WINEPREFIX=$base/prefix WINEDEBUG=-all LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
cleanup() { /usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$base"; }
trap cleanup EXIT
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
/usr/lib/wine/wine64 "$program"
