#!/usr/bin/env bash
# make demo: the demo program under wine64 and xvfb-run, once on its own and
# once started by typeferry-launch.exe with TYPEFERRY.dll, then a before/after
# picture in demo/out/. Needs the win64 build (make dlls).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build/demo-run
game=$work/game
wine=/usr/lib/wine/wine64

rm -rf "$game"
mkdir -p "$game" "$root/demo/out"
cp "$root/build/win64/demo/typeferry-demo.exe" "$root/dist/x64/TYPEFERRY.dll" \
   "$root/dist/x64/typeferry-launch.exe" "$root/demo/hook.ini" "$game/"
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$game/"

# Wine sees only the DejaVu fonts, like a system without any Chinese font:
# the Chinese face can come only from the file the patch ships.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>$work/fontconfig-cache</cachedir>
</fontconfig>
CONF
export FONTCONFIG_FILE=$work/fonts.conf WINEPREFIX=$work/prefix WINEDEBUG=-all
# A Japanese game, run as after the locale relaunch: code page 932.
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "demo: preparing a Wine prefix in $WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1
fi

echo "== typeferry-check demo/hook.ini"
"$root/build/native/bin/typeferry-check" "$game/hook.ini" || true

cd "$game"
echo
echo "== without TypeFerry: wine64 typeferry-demo.exe"
# Console lines are in code page 932, as a Japanese console shows them.
xvfb-run -a "$wine" typeferry-demo.exe before.bmp 2> >(grep -v "^X connection" >&2) | (iconv -f CP932 -t UTF-8 -c || true)
echo
echo "== with TypeFerry: wine64 typeferry-launch.exe typeferry-demo.exe (console lines of the library included)"
xvfb-run -a "$wine" typeferry-launch.exe typeferry-demo.exe after.bmp 2> >(grep -v "^X connection" >&2) |
  (iconv -f CP932 -t UTF-8 -c || true)
/usr/lib/wine/wineserver -k || true
echo
python3 "$root/demo/bmp_to_png.py" before.bmp after.bmp "$root/demo/out"
