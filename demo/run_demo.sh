#!/usr/bin/env bash
# make demo: the demo program under wine64 and xvfb-run, once on its own and
# once started by typeferry-launch.exe with TYPEFERRY.dll, then a before/after
# picture; then the stand-in engine's typewriter line (run_typewriter.sh).
# Needs the win64 and native builds (make dlls native).
#
#   run_demo.sh [WORK OUT]   WORK holds the game folder and the Wine prefix
#                            (default build/demo-run), OUT the pictures
#                            (default demo/out)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$root/build/demo-run}
out=${2:-$root/demo/out}
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# Everything runs on one X display, prefix set-up included: a prefix session
# started without a display (or on another one) cannot open the demo's window.
if [ -z "${TF_DEMO_ON_DISPLAY:-}" ]; then
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
  TF_DEMO_ON_DISPLAY=1 exec xvfb-run -a "$0" "$work" "$out"
fi

game=$work/game
rm -rf "$game"
mkdir -p "$game" "$out"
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
# A session of this prefix left from an earlier run belongs to another display.
"$wineserver" -k 2>/dev/null || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "demo: preparing a Wine prefix in $WINEPREFIX"
  "$wine" wineboot --init >/dev/null 2>&1
fi

echo "== typeferry-check demo/hook.ini"
"$root/build/native/bin/typeferry-check" "$game/hook.ini" || true

cd "$game"
# The lines as written: into a pipe the library and the demo write UTF-8.
echo
echo "== without TypeFerry: wine64 typeferry-demo.exe"
"$wine" typeferry-demo.exe before.bmp
echo
echo "== with TypeFerry: wine64 typeferry-launch.exe typeferry-demo.exe (console lines of the library included)"
"$wine" typeferry-launch.exe typeferry-demo.exe after.bmp
"$wineserver" -k 2>/dev/null || true
echo
python3 "$root/demo/bmp_to_png.py" before.bmp after.bmp "$out"
echo
"$root/demo/run_typewriter.sh" "$work" "$out"
