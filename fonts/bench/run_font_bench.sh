#!/bin/sh
# Runs the font request benchmark under wine64 in a folder and Wine prefix of
# its own; needs `make win64` first. Prints the figures.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$root/build/win64/font-bench"
rm -rf "$work/run"
mkdir -p "$work/run"
cp "$root/build/win64/bench/font_bench.exe" "$root/dist/x64/TYPEFERRY.dll" "$work/run/"
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
cd "$work/run"
status=0
xvfb-run -a /usr/lib/wine/wine64 font_bench.exe >library-output.txt || status=$?
/usr/lib/wine/wineserver -k 2>/dev/null || true
exit $status
