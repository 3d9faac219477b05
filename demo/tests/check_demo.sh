#!/usr/bin/env bash
# The demo from an empty Wine prefix of its own, as a newcomer's first
# `make demo` runs it: the pictures are written, and the "after" run draws
# both of its game fonts with the face the patch ships, the "before" run not.
# The console shows the lines as written (the faces the game asked for as the
# characters they are), and no caption runs over the line above it.
#   check_demo.sh WORK
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$1
face='WenQuanYi Micro Hei'
rm -rf "$work"
mkdir -p "$work"
bash "$root/demo/run_demo.sh" "$work" "$work/out" >"$work/console.txt" 2>&1
status=$?
cat "$work/console.txt"
[ "$status" -eq 0 ] || { echo "FAIL: the demo ended with status $status"; exit 1; }

fail=0
for picture in before.png after.png before-after.png; do
  [ -s "$work/out/$picture" ] || { echo "FAIL: $picture was not written"; fail=1; }
done
# The pictures: each caption below its line, in both halves.
python3 "$root/demo/tests/rows_apart.py" "$work/out/before.png" "$work/out/after.png" || fail=1
# The lines as the library and the demo wrote them: the Japanese faces the
# game asks for read as themselves, not as bytes of another code page.
library=$(sed -n '/^== with TypeFerry/,$p' "$work/console.txt" | tr -d '\r' | grep -v '^demo: ')
for name in 'ＭＳ ゴシック' 'ＭＳ 明朝'; do
  echo "$library" | grep -qxF "pszFaceName: $name" ||
    { echo "FAIL: the library's line \"pszFaceName: $name\" is not shown as written"; fail=1; }
done
grep -qF 'demo: CreateFontA("ＭＳ ゴシック", -28, charset 128) created "ＭＳ ゴシック"' "$work/console.txt" ||
  { echo "FAIL: the demo's own line for CreateFontA is not shown as written"; fail=1; }
# The demo's own report lines, one per font, from each of the two runs.
before=$(sed -n '/^== without TypeFerry/,/^== with TypeFerry/p' "$work/console.txt" | grep '^demo: CreateFont')
after=$(sed -n '/^== with TypeFerry/,$p' "$work/console.txt" | grep '^demo: CreateFont')
for function in CreateFontA CreateFontW; do
  echo "$after" | grep "^demo: $function(" | grep -qF "drawn with \"$face\"" ||
    { echo "FAIL: with TypeFerry, $function's text is not drawn with \"$face\""; fail=1; }
  echo "$before" | grep -q "^demo: $function(" ||
    { echo "FAIL: no report of $function's font without TypeFerry"; fail=1; }
done
if echo "$before" | grep -qF "$face"; then
  echo "FAIL: without TypeFerry the demo already uses \"$face\""
  fail=1
fi
[ "$fail" -eq 0 ] && echo "demo check: passed"
exit "$fail"
