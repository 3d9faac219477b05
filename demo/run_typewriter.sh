#!/usr/bin/env bash
# The stand-in engine's typewriter line (TextOutA per character, the line cut
# into characters by the Shift-JIS lead-byte rule) before and after: the
# translation re-encoded in GBK with CHANGECHARSET=1, the whole-string way,
# comes out garbled; encoded for the tunnel with TEXT/TUNNEL=1 it comes out
# as the translation reads. Run by run_demo.sh on its display, Wine prefix
# and fonts; fails when the pictures are not so.
#   run_typewriter.sh WORK OUT   (pictures in OUT/typewriter)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$1/typewriter
out=$2/typewriter
wine=/usr/lib/wine/wine64
rm -rf "$work"
mkdir -p "$work"
cp "$root/build/win64/e2e-bin/engine_linked.exe" "$root/dist/x64/TYPEFERRY.dll" \
   "$root/tests/e2e/engine/script.txt" "$root/tests/e2e/engine/script-user.sjis" "$work/"
cp "$root/tests/e2e/engine/table-user.tbl" "$work/typeferry-text.tbl"
mkdir -p "$work/convert"
cp "$root/build/win64/e2e-bin/engine_convert.dll" "$work/convert/"
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$work/"
iconv -f UTF-8 -t GBK "$root/tests/e2e/engine/script.txt" >"$work/script-gbk.txt"
fonts='[GLOBAL]
MODE=1
[FONT]
CHANGEFONT=1
FONTNAME=WenQuanYi Micro Hei
FONTFILENAME=wqy-microhei.ttc'
cd "$work"

echo "== the stand-in engine's script in GBK, CHANGECHARSET=1: engine_linked.exe script-gbk.txt"
printf '%s\nCHANGECHARSET=1\n' "$fonts" >hook.ini
"$wine" engine_linked.exe script-gbk.txt script.txt before.bmp | tee before.txt
echo
echo "== the same script for the tunnel, TEXT/TUNNEL=1: engine_linked.exe script-user.sjis"
printf '%s\nCHANGECHARSET=0\n[TEXT]\nTUNNEL=1\n' "$fonts" >hook.ini
"$wine" engine_linked.exe script-user.sjis script.txt after.bmp | tee after.txt
echo
python3 "$root/demo/bmp_to_png.py" before.bmp after.bmp "$out" --stacked

typewriter='TextOutA per character, advancing by GetTextExtentPoint32A'
grep -q "^$typewriter: line 1 differs" before.txt ||
  { echo "demo: the GBK typewriter line was not garbled"; exit 1; }
grep -q "^$typewriter: same" after.txt ||
  { echo "demo: the tunnel's typewriter line differs from the translation"; exit 1; }
