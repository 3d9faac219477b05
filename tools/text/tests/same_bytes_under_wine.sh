#!/usr/bin/env bash
# The Windows build of typeferry-text (under wine64, code page 932 and 936)
# and the native one give the same bytes for the same script: every GB2312
# character, every character code page 932 decodes to, and the characters
# whose best fits differ between systems. Then decode and check agree too
# (GDI against FreeType, on WenQuanYi and DejaVu).
# Usage: same_bytes_under_wine.sh NATIVE_TYPEFERRY_TEXT WINDOWS_TYPEFERRY_TEXT.EXE
# A missing Windows build fails: `make dlls` (or `make test`) builds it.
set -u
native=$1
windows=$2
[ -f "$windows" ] || { echo "not built: $windows (make dlls builds it)"; exit 1; }
base=$(mktemp -d /tmp/tf-text-wine-XXXXXX)
export WINEPREFIX=$base/prefix WINEDEBUG=-all
cleanup() { /usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$base"; }
trap cleanup EXIT
cd "$base" || exit 1
cp "$windows" typeferry-text.exe
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf .

python3 - <<'PY'
chars = []
for row in range(16, 88):          # GB2312's hanzi
    for cell in range(1, 95):
        try:
            chars.append(bytes([0xA0 + row, 0xA0 + cell]).decode("gb2312"))
        except UnicodeDecodeError:
            pass
# Code page 932, but for its user area F040-F9FC: the tunnel codes.
for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0xF0)) + list(range(0xFA, 0xFD)):
    for trail in range(0x40, 0xFD):
        try:
            chars.append(bytes([lead, trail]).decode("cp932"))
        except UnicodeDecodeError:
            pass
chars += [chr(c) for c in range(0xA1, 0xE0)]  # half-width katakana, as Unicode
chars += [chr(c) for c in range(0x20, 0x7F)]
# Best fits and vendor mappings that systems are known to treat differently.
chars += list("\u00A5\u203E\u301C\u2014\u2016\u2212\u00A2\u00A3\u00AC\u00A6\uFFE4\uFF3C\u2225"
              "\uE000\uF8F0\uF8F1\u00A0\u00AD\u30FB\uFF65\u2015\u00B7\u30A0\u3094\u3095")
seen = set()
unique = [c for c in chars if c >= " " and not (c in seen or seen.add(c))]
lines = ["".join(unique[i:i + 60]) for i in range(0, len(unique), 60)]
open("all.txt", "w", encoding="utf-8", newline="").write("\ufeff" + "\r\n".join(lines) + "\r\n")
open("small.txt", "w", encoding="utf-8", newline="").write("第一章　“你好，世界！”あいう ｶﾅ𠀀\n")
PY

status=0
same() {  # same FILE_A FILE_B WHAT
  if cmp -s "$1" "$2"; then echo "same: $3"; else echo "DIFFERENT: $3"; status=1; fi
}
# Each build works in a folder of its own on the same file names, so that
# their messages can be compared too.
run_all() {  # run_all FOLDER COMMAND...
  local folder=$1
  shift
  mkdir -p "$folder"
  cp all.txt small.txt wqy-microhei.ttc DejaVuSans.ttf "$folder"
  (
    cd "$folder" || exit 1
    "$@" encode all.txt all.sjs > encode.txt || echo "encode failed" >> failures.txt
    cp typeferry-text.tbl all.tbl
    "$@" decode all.sjs all-back.txt > /dev/null || echo "decode failed" >> failures.txt
    "$@" encode small.txt small.sjs > /dev/null || echo "encode failed" >> failures.txt
    for font in wqy-microhei.ttc DejaVuSans.ttf; do
      "$@" check --font $font small.sjs > check-$font.txt
    done
  )
  [ ! -f "$folder/failures.txt" ] || { cat "$folder/failures.txt"; status=1; }
}
# The messages are compared in English: under zh_CN the tools would speak
# Chinese, which the message tables' tests cover.
run_all native "$native" --lang en
for lang in ja_JP.UTF-8 zh_CN.UTF-8; do
  export LANG=$lang LC_ALL=$lang
  run_all "win-$lang" /usr/lib/wine/wine64 "$base/typeferry-text.exe" --lang en
  for file in encode.txt all.sjs all.tbl all-back.txt small.sjs check-wqy-microhei.ttc.txt \
              check-DejaVuSans.ttf.txt; do
    same "native/$file" "win-$lang/$file" "$file, $lang"
  done
done
if ! tail -c +4 all.txt | cmp -s - native/all-back.txt; then
  echo "DIFFERENT: decoded script and the input"
  status=1
fi
cat native/encode.txt
exit $status
