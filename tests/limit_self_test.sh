#!/usr/bin/env bash
# tests/limit.sh checked without Wine: a hung command is stopped after its
# limit times the slowness limit.sh measured, not at the limit and not at 50
# times it; a command that ends passes its exit status through.
#
# The slowness is forced to about 2: the probe's idle time is given as half
# the fastest of a few probes timed here, so every probe of the run takes
# about twice that. The bounds come from what limit.sh recorded, so a busy
# machine moves them but cannot fail the test:
#   wall >= limit * least (the lowest probe: time counts divided by at most that)
#   wall <= limit * most + one probe interval (2 s and the probe) + the stop
# Usage: limit_self_test.sh [LIMIT_SH]
set -u
limit_sh=${1:-$(dirname "$0")/limit.sh}
loops=5000
work=$(mktemp -d /tmp/tf-limit-self-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# field NAME FILE: a value of a record line ("limit=3 ran=6 ...").
field() { tr ' ' '\n' <"$2" | sed -n "s/^$1=//p"; }

calibrated=$(bash "$limit_sh" --probe "$loops" 10) || exit 1
fastest=${calibrated##* }
fastest=${fastest%\"}
reference=$((fastest / 2))
echo "probe: fastest of 10 takes ${fastest} us; given as ${reference} us (slowness about 2)"

start=${EPOCHREALTIME/./}
TYPEFERRY_PACE_PROBE="$loops $reference" bash "$limit_sh" --pace "$work/pace.txt" \
  --record "$work/hung.txt" 3 sleep 100
status=$?
end=${EPOCHREALTIME/./}
wall=$((end - start))
echo "limit.sh 3 sleep 100: exit $status after $((wall / 1000)) ms; record: $(cat "$work/hung.txt")"
[ "$status" -eq 124 ] || fail "exit status $status, not 124"
[ "$(field limit "$work/hung.txt")" = 3 ] || fail "the record's limit is not 3"
[ "$(field stopped "$work/hung.txt")" = yes ] || fail "the record does not say stopped=yes"
most=$(field most "$work/hung.txt")
least=$(field least "$work/hung.txt")
# Hundredths, as limit.sh counts them.
most=${most/./}
least=${least/./}
most=$((10#$most))
least=$((10#$least))
((least >= 120)) || fail "the forced slowness did not take: least=$least hundredths"
lowest=$((3 * least * 10000))
highest=$((3 * most * 10000 + 3000000 + most * (reference + 500000) / 100))
echo "expected between $((lowest / 1000)) and $((highest / 1000)) ms"
((wall >= lowest)) || fail "stopped after $((wall / 1000)) ms: before 3 s times the least slowness"
((wall <= highest)) || fail "stopped after $((wall / 1000)) ms: later than 3 s times the most slowness and a probe"
pace=$(cat "$work/pace.txt" 2>/dev/null)
[[ "$pace" =~ ^[0-9]+\.[0-9][0-9]$ ]] && ((10#${pace/./} >= 120)) ||
  fail "pace file holds '$pace', not the measured slowness"

# A command that ends in time: its own status, and not stopped.
bash "$limit_sh" --record "$work/ends.txt" 3 sh -c 'exit 7'
status=$?
[ "$status" -eq 7 ] || fail "a command ending with 7 gave $status"
[ "$(field stopped "$work/ends.txt")" = no ] || fail "a command that ended is recorded as stopped"

if ((failures)); then
  echo "$failures failures"
  exit 1
fi
echo "limit.sh: stopped between limit * least and limit * most + a probe; status passed through"
