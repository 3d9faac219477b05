#!/usr/bin/env bash
# Two encodes that share one table, started together as a build script
# starts chapters: in every run both finish, and both outputs decode back to
# their inputs with the final table. Then a table held by another writer:
# encode waits for it, up to --wait, then fails with one line.
# Usage: concurrent_encodes_test.sh TYPEFERRY-TEXT
set -u
text=$1
work=$(mktemp -d /tmp/tf-text-concurrent-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
export LC_ALL=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Two chapters of CJK extension A (outside code page 932), 900 characters
# each, 300 of them shared: every run gives out hundreds of new codes.
python3 - <<'PY'
def chapter(first, name):
    chars = [chr(c) for c in range(first, first + 900)]
    lines = ["".join(chars[i:i + 30]) + "。" for i in range(0, 900, 30)]
    open(name, "w", encoding="utf-8").write(("\n".join(lines) + "\n") * 20)
chapter(0x3400, "ch1.txt")
chapter(0x3400 + 600, "ch2.txt")
PY

for run in 1 2 3 4 5 6; do
  rm -f p.tbl p1.sjs p2.sjs
  "$text" encode --table p.tbl ch1.txt p1.sjs > run1.txt 2>&1 &
  first=$!
  "$text" encode --table p.tbl ch2.txt p2.sjs > run2.txt 2>&1 &
  second=$!
  wait "$first" || fail "run $run: the first encode failed: $(cat run1.txt)"
  wait "$second" || fail "run $run: the second encode failed: $(cat run2.txt)"
  for n in 1 2; do
    "$text" decode --table p.tbl p$n.sjs back$n.txt > /dev/null 2>&1 ||
      fail "run $run: p$n.sjs does not decode with the final table"
    cmp -s ch$n.txt back$n.txt || fail "run $run: p$n.sjs decodes to other text"
  done
  codes=$(grep -c '=' p.tbl)
  [ "$codes" -eq 1500 ] || fail "run $run: the table has $codes codes, not 1500"
done
ls ./*typeferry-new* > /dev/null 2>&1 && fail "temporary files left behind"

# Another writer holds the table's lock (as a running encode does).
if command -v flock > /dev/null; then
  printf '你们\n' > small.txt
  flock p.tbl.typeferry-lock sleep 4 &
  holder=$!
  sleep 0.5
  "$text" encode --wait 1 --table p.tbl small.txt s.sjs > /dev/null 2> err.txt
  code=$?
  [ "$code" -eq 4 ] || fail "a held table: exit $code, not 4"
  grep -q "^typeferry-text: the table p.tbl stayed in use by another encode for the whole wait (--wait 1)" \
    err.txt || fail "a held table: $(cat err.txt)"
  [ ! -e s.sjs ] || fail "a held table: the output was written"
  # Waiting long enough, it goes on once the other is done.
  "$text" encode --wait 30 --table p.tbl small.txt s.sjs > /dev/null 2> err.txt ||
    fail "a waiting encode failed: $(cat err.txt)"
  wait "$holder"
fi

[ "$failures" -eq 0 ] || exit 1
echo "concurrent encodes agree with their table"
