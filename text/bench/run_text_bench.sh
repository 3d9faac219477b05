#!/bin/sh
# Runs the tunnel benchmark under wine64 (code page 932) in a folder and Wine
# prefix of its own, with the stand-in engine's low-pool script and table
# (2,114 codes); needs `make win64` first. Prints the figures, each against
# its goal, and the machine's load before and after: the figures mean most
# on an idle machine. A figure over its goal does not fail the run.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
work="$root/build/win64/text-bench"
rm -rf "$work/run"
mkdir -p "$work/run"
cp "$root/build/win64/bench/text_bench.exe" "$root/dist/x64/TYPEFERRY.dll" "$work/run/"
cp "$root/tests/e2e/engine/script-low.sjis" "$work/run/script.sjis"
cp "$root/tests/e2e/engine/table-low.tbl" "$work/run/typeferry-text.tbl"
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$work/run/"
printf '[GLOBAL]\nMODE=1\n[FONT]\nCHANGEFONT=1\nFONTNAME=WenQuanYi Micro Hei\n[TEXT]\nTUNNEL=1\n' >"$work/run/hook.ini"
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
cd "$work/run"
status=0
echo "Load before: $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 minutes; $(nproc) cores)" >&2
xvfb-run -a /usr/lib/wine/wine64 text_bench.exe >library-output.txt || status=$?
grep -a 'Character set' library-output.txt >&2 || echo "The library changed no font." >&2
echo "Load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
/usr/lib/wine/wineserver -k 2>/dev/null || true
exit $status
