#!/usr/bin/env bash
# typeferry-patch killed while it writes the backup of a large game: no
# partial backup is left under the backup's name, the game is as it was, and
# the next patch and --undo work as if nothing had happened.
# Usage: patch_kill_test.sh TYPEFERRY-PATCH
set -u
patch=$1
source=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/notepad.exe
[ -f "$source" ] || { echo "no Wine notepad to patch"; exit 77; }
work=$(mktemp -d /tmp/tf-patch-kill-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# notepad with 40 MB of data after its sections, as large games carry.
cp "$source" game.exe
head -c 40000000 /dev/urandom >> game.exe
cp game.exe original.exe

killed=0
for attempt in 1 2 3 4 5; do
  "$patch" game.exe > /dev/null 2>&1 &
  pid=$!
  # Kill it as soon as the backup is being written.
  for _ in $(seq 1 2000); do
    if compgen -G "game.exe.typeferry-backup.typeferry-new-*" > /dev/null; then
      kill -9 "$pid" 2> /dev/null && killed=1
      break
    fi
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.005
  done
  wait "$pid" 2> /dev/null
  [ "$killed" -eq 1 ] && break
  # It finished before it could be killed: start again from the original.
  cp original.exe game.exe
  rm -f game.exe.typeferry-*
done
[ "$killed" -eq 1 ] || fail "the patcher was never caught writing its backup"
[ -e game.exe.typeferry-backup ] && fail "a backup was left under its final name"
cmp -s game.exe original.exe || fail "the game changed"
rm -f game.exe.typeferry-backup.typeferry-new-*

"$patch" game.exe > out.txt 2>&1 || fail "the next patch failed: $(cat out.txt)"
cmp -s game.exe.typeferry-backup original.exe || fail "the backup is not the original"
"$patch" --undo game.exe > out.txt 2>&1 || fail "--undo failed: $(cat out.txt)"
cmp -s game.exe original.exe || fail "--undo did not restore the original"

[ "$failures" -eq 0 ] || exit 1
echo "a patcher killed while writing its backup left nothing behind"
