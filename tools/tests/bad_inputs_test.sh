#!/usr/bin/env bash
# The translator's tools on hostile input, as a new user meets them: for each
# tool a table of bad inputs with the exit code and the first line each one
# gives, and the files each one must leave as they were.
# Usage: bad_inputs_test.sh TYPEFERRY-TEXT TYPEFERRY-PATCH TYPEFERRY-CHECK
set -u
text=$1
patch=$2
check=$3
work=$(mktemp -d /tmp/tf-bad-inputs-XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
export LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# case EXIT FIRST-LINE COMMAND...: the first line of standard error (or of
# standard output when there is none) starts with FIRST-LINE.
case_() {
  local want=$1 line=$2
  shift 2
  "$@" >out.txt 2>err.txt
  local got=$?
  local first
  first=$(head -n 1 err.txt)
  [ -n "$first" ] || first=$(head -n 1 out.txt)
  [ "$got" -eq "$want" ] || fail "$*: exit $got, not $want: $first"
  case "$first" in
    "$line"*) ;;
    *) fail "$*: first line \"$first\", not \"$line...\"" ;;
  esac
}
same() { cmp -s "$1" "$2" || fail "$3"; }

# --- typeferry-text ---
printf '# typeferry-text table 1\nF040=你\n' > keep2.tbl
cp keep2.tbl keep2.orig
printf '你 only known\n' > known.txt
printf '你们 new\n' > new.txt
cp known.txt known.orig
ln -s known.txt known-link.txt
ln known.txt known-hard.txt
printf 'hello\n' | iconv -t utf-16le > u16.txt
printf 'ab\000cd\n' > nul.txt
mkdir folder.sjs
printf 'old\n' > ro.sjs
chmod 444 ro.sjs
cp keep2.tbl ro.tbl
chmod 444 ro.tbl
"$text" encode --table keep2.tbl known.txt d.sjs >/dev/null || fail "cannot make d.sjs"
cp d.sjs d.orig

case_ 2 "typeferry-text: the output $work/keep2.tbl is the same file as the table" \
  "$text" encode --table keep2.tbl known.txt "$work/keep2.tbl"
case_ 2 "typeferry-text: the output keep2.tbl is the same file as the table" \
  "$text" encode --table keep2.tbl new.txt keep2.tbl
case_ 2 "typeferry-text: the output known.txt is the same file as the input known.txt" \
  "$text" encode --table keep2.tbl known.txt known.txt
case_ 2 "typeferry-text: the output known-link.txt is the same file as the input" \
  "$text" encode --table keep2.tbl known.txt known-link.txt
case_ 2 "typeferry-text: the output known-hard.txt is the same file as the input" \
  "$text" encode --table keep2.tbl known.txt known-hard.txt
case_ 2 "typeferry-text: the output keep2.tbl is the same file as the table" \
  "$text" decode --table keep2.tbl d.sjs keep2.tbl
case_ 2 "typeferry-text: the output d.sjs is the same file as the input" \
  "$text" decode --table keep2.tbl d.sjs d.sjs
case_ 3 "typeferry-text: u16.txt: line 1 (byte offset 1): this looks like UTF-16 text" \
  "$text" encode --table keep2.tbl u16.txt u.sjs
case_ 3 "typeferry-text: nul.txt: line 1 (byte offset 2): a NUL byte (00)" \
  "$text" encode --table keep2.tbl nul.txt n.sjs
case_ 4 "typeferry-text: cannot write folder.sjs: it is a folder." \
  "$text" encode --table keep2.tbl known.txt folder.sjs
case_ 4 "typeferry-text: cannot write ro.sjs: the file is read-only, and is left as it is." \
  "$text" encode --table keep2.tbl known.txt ro.sjs
case_ 4 "typeferry-text: cannot write the table ro.tbl: the file is read-only" \
  "$text" encode --table ro.tbl new.txt r.sjs
case_ 4 "typeferry-text: cannot write no/such/out.sjs: the folder it goes in does not exist." \
  "$text" encode --table keep2.tbl known.txt no/such/out.sjs
case_ 2 "typeferry-text: --wait is a number of seconds from 0 to 86400, not \"soon\"." \
  "$text" encode --wait soon --table keep2.tbl known.txt w.sjs
case_ 3 "typeferry-text: cannot read the font file" \
  "$text" check --font none.ttf --table keep2.tbl d.sjs
case_ 4 "typeferry-text: folder.sjs is a folder, not a font file." \
  "$text" check --font folder.sjs --table keep2.tbl d.sjs
same keep2.tbl keep2.orig "typeferry-text: a refused run changed the table"
same known.txt known.orig "typeferry-text: a refused run changed the input"
same d.sjs d.orig "typeferry-text: a refused decode changed its input"
[ "$(cat ro.sjs)" = old ] || fail "typeferry-text: the read-only output was replaced"
[ ! -e u.sjs ] && [ ! -e n.sjs ] && [ ! -e r.sjs ] || fail "typeferry-text: a refused run wrote"
ls ./*typeferry-new* >/dev/null 2>&1 && fail "typeferry-text: temporary files left behind"
# Disk full, on a small file system of its own where the system allows one:
# the system's own words, and the old output whole.
mkdir small
if mount -t tmpfs -o size=16k tmpfs small 2>/dev/null; then
  trap 'umount "$work/small"; chmod -R u+w "$work"; rm -rf "$work"' EXIT
  python3 -c 'print("你" * 40000)' > big.txt
  printf 'old\n' > small/out.sjs
  case_ 4 "typeferry-text: cannot write small/out.sjs: the system says: No space left on device." \
    "$text" encode --table keep2.tbl big.txt small/out.sjs
  [ "$(cat small/out.sjs)" = old ] || fail "typeferry-text: disk full changed the old output"
  ls small | grep -q typeferry-new && fail "typeferry-text: disk full left a temporary file"
else
  echo "no tmpfs here: the disk-full case is skipped"
fi

# --- typeferry-patch ---
notepad=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/notepad.exe
if [ -f "$notepad" ]; then
  cp "$notepad" game.exe
  cp "$notepad" ro.exe
  chmod 444 ro.exe
  printf 'MZ' > other.exe
  case_ 3 "typeferry-patch: ro.exe is read-only: it is left as it is" "$patch" ro.exe
  case_ 0 "typeferry-patch: warning: there is no TYPEFERRY.dll" "$patch" game.exe
  cp game.exe patched.orig
  [ -f game.exe.typeferry-original ] || fail "typeferry-patch: no record of the original"
  cp other.exe game.exe.typeferry-backup
  case_ 3 "typeferry-patch: game.exe.typeferry-backup is not the original of game.exe" \
    "$patch" --undo game.exe
  same game.exe patched.orig "typeferry-patch: --undo put another program back"
  rm game.exe.typeferry-original
  case_ 3 "typeferry-patch: game.exe.typeferry-backup is not the original of game.exe: patching" \
    "$patch" --undo game.exe
  cp "$notepad" game.exe.typeferry-backup
  case_ 0 "Restored game.exe from game.exe.typeferry-backup." "$patch" --undo game.exe
  same game.exe "$notepad" "typeferry-patch: --undo did not restore the original"
  # A link is patched through: it stays a link, its target is patched.
  mkdir -p shared
  cp "$notepad" shared/real.exe
  ln -s shared/real.exe linked.exe
  "$patch" linked.exe >/dev/null 2>&1 || fail "typeferry-patch: cannot patch through a link"
  [ -L linked.exe ] || fail "typeferry-patch: the link became a file"
  cmp -s shared/real.exe "$notepad" && fail "typeferry-patch: the link's target was not patched"
  chmod 755 shared/real.exe
fi

# --- typeferry-check ---
printf '\xff\xfe[\000G\000L\000O\000B\000A\000L\000]\000\n\000' > u16.ini
case_ 1 "Checked u16.ini" "$check" u16.ini
grep -q "saved as UTF-16 (byte order mark FF FE)" out.txt || fail "typeferry-check: UTF-16 not named"
printf '[GLOBAL]\n[\033[8mHIDE]\nX=1\n' > esc.ini
"$check" esc.ini > out.txt
grep -q $'\033' out.txt && fail "typeferry-check: a control character printed raw"
case_ 2 "typeferry-check: cannot read folder.sjs" "$check" folder.sjs

[ "$failures" -eq 0 ] || exit 1
echo "all bad inputs refused as expected"
