#!/bin/sh
# typeferry-patch as a command on real programs (Wine's notepad of both
# architectures): exit codes, the backup, a second patch, --undo, refusals,
# and the patched headers as the binutils objdump of each architecture reads
# them. With DIST, --proxy on Wine's winefile, winecfg and notepad with the
# proxies of DIST/<arch>/proxy.
# Usage: patch_command_test.sh TYPEFERRY-PATCH [DIST]
set -u
patch=$1
dist=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_exit() {  # CODE COMMAND...
  want=$1; shift
  "$@" >"$work/out" 2>"$work/err"; got=$?
  [ "$got" -eq "$want" ] || fail "$* exited $got, not $want: $(cat "$work/out" "$work/err")"
}

tested=0
for pair in "x86_64-windows x86_64-w64-mingw32-objdump" "i386-windows i686-w64-mingw32-objdump"; do
  set -- $pair
  source=/usr/lib/x86_64-linux-gnu/wine/$1/notepad.exe
  objdump=$2
  [ -f "$source" ] && command -v "$objdump" >/dev/null || continue
  tested=$((tested + 1))
  dir=$work/$1
  mkdir -p "$dir"
  cp "$source" "$dir/notepad.exe"

  expect_exit 0 "$patch" "$dir/notepad.exe"
  grep -q "^Patched $dir/notepad.exe: it loads TYPEFERRY.dll before its own code" "$work/out" ||
    fail "$1: no success line: $(cat "$work/out")"
  grep -q "warning: there is no TYPEFERRY.dll beside" "$work/err" ||
    fail "$1: no warning of the missing library"
  cmp -s "$source" "$dir/notepad.exe.typeferry-backup" || fail "$1: the backup is not the original"
  # binutils reads the headers on its own; it lists only descriptors whose
  # names lie in the import table's own section, so the list is not compared.
  "$objdump" -p "$dir/notepad.exe" >"$work/dump" || fail "$1: objdump cannot read the patched file"
  grep -q '^There is an import table in \.tferry at ' "$work/dump" ||
    fail "$1: the import directory is not in the new section"
  grep -q '^Entry b 0000000000000000 00000000 Bound Import Directory' "$work/dump" ||
    grep -q '^Entry b 00000000 00000000 Bound Import Directory' "$work/dump" ||
    fail "$1: the bound import directory is not empty"
  "$objdump" -h "$dir/notepad.exe" | grep -q ' \.tferry ' || fail "$1: no .tferry section"

  cp "$dir/notepad.exe" "$work/once"
  expect_exit 0 "$patch" "$dir/notepad.exe"
  cmp -s "$work/once" "$dir/notepad.exe" || fail "$1: a second patch changed the file"
  grep -q "already imports TYPEFERRY.dll: nothing to do." "$work/out" ||
    fail "$1: second patch said $(cat "$work/out")"

  expect_exit 0 "$patch" --undo "$dir/notepad.exe"
  cmp -s "$source" "$dir/notepad.exe" || fail "$1: --undo did not give the original bytes"
  cmp -s "$source" "$dir/notepad.exe.typeferry-backup" || fail "$1: --undo changed the backup"

  # A newer game with the old backup beside it: both ways refused, nothing written.
  printf 'MZ newer' >>"$dir/notepad.exe"
  cp "$dir/notepad.exe" "$work/newer"
  expect_exit 3 "$patch" "$dir/notepad.exe"
  expect_exit 3 "$patch" --undo "$dir/notepad.exe"
  cmp -s "$work/newer" "$dir/notepad.exe" || fail "$1: a refused patch changed the game"
  cmp -s "$source" "$dir/notepad.exe.typeferry-backup" ||
    fail "$1: a refused patch changed the backup"
  # The game, its backup and the backup's record of the original.
  [ -f "$dir/notepad.exe.typeferry-original" ] || fail "$1: no record of the original"
  [ "$(ls "$dir" | wc -l)" -eq 3 ] || fail "$1: files left behind: $(ls "$dir")"
done
[ "$tested" -gt 0 ] || { echo "no Wine notepad.exe to patch (package wine64)"; exit 77; }

# The command line and files that are not programs.
printf '[GLOBAL]\nMODE=1\n' >"$work/hook.ini"
cp "$work/hook.ini" "$work/hook.copy"
expect_exit 3 "$patch" "$work/hook.ini"
refusal="$work/hook.ini is not a Windows program (no MZ header). Nothing was changed."
grep -qx "typeferry-patch: $refusal" "$work/err" || fail "text file: $(cat "$work/err")"
cmp -s "$work/hook.ini" "$work/hook.copy" || fail "text file changed"
[ ! -e "$work/hook.ini.typeferry-backup" ] || fail "text file got a backup"
expect_exit 3 "$patch" "$work/missing.exe"
expect_exit 3 "$patch" --undo "$work/hook.ini"
expect_exit 4 "$patch" "$work"
expect_exit 2 "$patch"
expect_exit 2 "$patch" --undo
expect_exit 2 "$patch" a.exe b.exe
expect_exit 0 "$patch" --help

# --proxy: the program is read, never written; the proxy is copied beside it.
for pair in "x86_64-windows x64" "i386-windows x86"; do
  set -- $pair
  wine=/usr/lib/x86_64-linux-gnu/wine/$1 proxies=$dist/$2/proxy
  [ -n "$dist" ] && [ -f "$wine/winefile.exe" ] && [ -f "$proxies/version.dll" ] || continue
  tested=$((tested + 1))
  dir=$work/proxy-$2
  mkdir -p "$dir"
  for program in winefile winecfg notepad; do cp "$wine/$program.exe" "$dir/"; done
  expect_exit 0 "$patch" --proxy --from "$proxies" "$dir/winefile.exe"
  grep -qx "Copied the proxy version.dll beside winefile.exe: .*" "$work/out" &&
    grep -qx "Under Wine .* set WINEDLLOVERRIDES=version=n,b, .*" "$work/out" ||
    fail "$2 winefile: $(cat "$work/out" "$work/err")"
  cmp -s "$proxies/version.dll" "$dir/version.dll" || fail "$2: version.dll is not the proxy"
  cmp -s "$wine/winefile.exe" "$dir/winefile.exe" || fail "$2: winefile.exe was changed"
  expect_exit 0 "$patch" --proxy --from "$proxies" "$dir/winecfg.exe"
  cmp -s "$proxies/winmm.dll" "$dir/winmm.dll" || fail "$2: winecfg did not get winmm.dll"
  expect_exit 3 "$patch" --proxy --from "$proxies" "$dir/notepad.exe"
  grep -q "notepad.exe imports none of winmm.dll, version.dll" "$work/err" || fail "$2 notepad: $(cat "$work/err")"
  expect_exit 0 "$patch" --undo --proxy "$dir/winefile.exe"
  [ "$(ls "$dir")" = "$(printf 'notepad.exe\nwinecfg.exe\nwinefile.exe')" ] ||
    fail "$2: --undo left $(ls "$dir")"
done

[ "$failures" -eq 0 ] && echo "typeferry-patch command: all checks passed"
exit "$failures"
