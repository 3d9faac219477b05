#!/usr/bin/env bash
# The Windows builds' own file code under wine64: OUT over IN or the table
# refused by identity (GetFileInformationByHandle, whatever the spelling),
# two encodes of one table at once kept apart by LockFileEx, read-only files
# refused (Wine shows a file without write permission as read-only), a
# replaced file's attributes kept, and --undo refusing another program under
# the backup's name.
# Usage: files_under_wine.sh TYPEFERRY-TEXT.EXE TYPEFERRY-PATCH.EXE
# A missing Windows build fails: `make dlls` (or `make test`) builds it.
set -u
text_exe=$(realpath "$1" 2> /dev/null)
patch_exe=$(realpath "$2" 2> /dev/null)
[ -f "$text_exe" ] && [ -f "$patch_exe" ] ||
  { echo "not built: $1 $2 (make dlls builds them)"; exit 1; }
base=$(mktemp -d /tmp/tf-files-wine-XXXXXX)
export WINEPREFIX=$base/prefix WINEDEBUG=-all LC_ALL=C.UTF-8
cleanup() { /usr/lib/wine/wineserver -k 2> /dev/null; chmod -R u+w "$base"; rm -rf "$base"; }
trap cleanup EXIT
cd "$base" || exit 1
cp "$text_exe" typeferry-text.exe
cp "$patch_exe" typeferry-patch.exe
wine() { /usr/lib/wine/wine64 "$@"; }
wine wineboot -i > /dev/null 2>&1
text() { wine typeferry-text.exe --lang en "$@"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
case_() {  # EXIT FIRST-LINE COMMAND...
  local want=$1 line=$2
  shift 2
  "$@" > out.txt 2> err.txt
  local got=$? first
  first=$(head -n 1 err.txt | tr -d '\r')
  [ "$got" -eq "$want" ] || fail "$*: exit $got, not $want: $first"
  case "$first" in "$line"*) ;; *) fail "$*: first line \"$first\", not \"$line...\"" ;; esac
}

printf '# typeferry-text table 1\nF040=你\n' > keep2.tbl
cp keep2.tbl keep2.orig
printf '你 only known\n' > known.txt
printf 'old\n' > ro.sjs
chmod 444 ro.sjs
case_ 2 "typeferry-text: the output keep2.tbl is the same file as the table" \
  text encode --table keep2.tbl known.txt keep2.tbl
case_ 2 "typeferry-text: the output Z:${base//\//\\}\\KEEP2.TBL is the same file as the table" \
  text encode --table keep2.tbl known.txt "Z:${base//\//\\}\\KEEP2.TBL"
case_ 2 "typeferry-text: the output .\\known.txt is the same file as the input known.txt" \
  text encode --table keep2.tbl known.txt '.\known.txt'
case_ 4 "typeferry-text: cannot write ro.sjs: the file is read-only, and is left as it is." \
  text encode --table keep2.tbl known.txt ro.sjs
# A replaced file keeps its attributes (hidden here).
printf 'old\n' > hidden.sjs
wine cmd /c "attrib +h hidden.sjs" > /dev/null 2>&1
text encode --table keep2.tbl known.txt hidden.sjs > /dev/null 2>&1 || fail "cannot encode to hidden.sjs"
[ "$(cat hidden.sjs)" != "old" ] || fail "hidden.sjs was not replaced"
wine cmd /c "attrib hidden.sjs" 2> /dev/null | grep -q "^A *H " ||
  fail "the replaced hidden.sjs lost its hidden attribute"
cmp -s keep2.tbl keep2.orig || fail "a refused encode changed the table"
[ "$(cat ro.sjs)" = old ] || fail "the read-only output was replaced"

# Two encodes at once, twice; the chapters share a third of their characters.
python3 - <<'PY'
def chapter(first, name):
    chars = [chr(c) for c in range(first, first + 600)]
    open(name, "w", encoding="utf-8").write(("".join(chars) + "\n") * 40)
chapter(0x3400, "ch1.txt")
chapter(0x3400 + 400, "ch2.txt")
PY
for run in 1 2; do
  rm -f p.tbl p1.sjs p2.sjs
  text encode --table p.tbl ch1.txt p1.sjs > run1.txt 2>&1 &
  first=$!
  text encode --table p.tbl ch2.txt p2.sjs > run2.txt 2>&1 &
  second=$!
  wait "$first" || fail "run $run: the first encode failed: $(cat run1.txt)"
  wait "$second" || fail "run $run: the second encode failed: $(cat run2.txt)"
  for n in 1 2; do
    text decode --table p.tbl p$n.sjs back$n.txt > /dev/null 2>&1 ||
      fail "run $run: p$n.sjs does not decode with the final table"
    cmp -s ch$n.txt back$n.txt || fail "run $run: p$n.sjs decodes to other text"
  done
  [ "$(grep -c '=' p.tbl)" -eq 1000 ] || fail "run $run: the table lacks codes"
done

notepad=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/notepad.exe
if [ -f "$notepad" ]; then
  cp "$notepad" ro.exe
  chmod 444 ro.exe
  case_ 3 "typeferry-patch: ro.exe is read-only: it is left as it is" \
    wine typeferry-patch.exe --lang en ro.exe
  cp "$notepad" game.exe
  wine typeferry-patch.exe --lang en game.exe > /dev/null 2>&1 || fail "cannot patch game.exe"
  cp game.exe patched.exe
  cp typeferry-patch.exe game.exe.typeferry-backup
  case_ 3 "typeferry-patch: game.exe.typeferry-backup is not the original of game.exe" \
    wine typeferry-patch.exe --lang en --undo game.exe
  cmp -s game.exe patched.exe || fail "--undo put another program back"
fi

[ "$failures" -eq 0 ] || exit 1
echo "the Windows file code holds under wine64"
