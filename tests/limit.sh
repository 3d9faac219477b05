#!/usr/bin/env bash
# Runs a command under a time limit counted in seconds of an idle machine, so
# that a busy machine makes a test slower but never fails it:
#
#   limit.sh [--pace FILE] [--record FILE] SECONDS COMMAND [ARGS...]
#
# Every 2 s a probe (a fixed loop) measures how much slower than on an idle
# machine this one runs right now: its slowness, at least 1. The time since
# the last probe counts divided by it. Once the count reaches SECONDS, the
# command is stopped as GNU timeout stops one: TERM to its process group,
# KILL 5 s later, exit status 124. So a hung command ends after SECONDS times
# the slowness, and after SECONDS times 50 at the most.
#
# --pace FILE   keeps the last slowness in FILE ("1.85"), for the programs the
#               command starts (the stand-in game's waits read it)
# --record FILE writes one line there when the command ends:
#               limit=60 ran=84 slowness=1.40 most=2.10 least=1.02 stopped=no
#               (ran: wall seconds; slowness: over the whole run; most and
#               least: the highest and lowest probe); tests/limit_report.py
#               sums them up, and a stopped run lies between limit * least
#               and limit * most plus one probe interval
#
# TYPEFERRY_PACE_PROBE="LOOPS MICROSECONDS" is the probe's loop count and its
# usual time while the suite runs on an idle machine (the cases beside it
# slow it a little): the default is our 2-core development machine's, where
# the probe alone takes 21500 us; the test VM sets its own
# (scripts/vm/e2e-batch.sh). A faster machine counts as idle, a slower one
# stretches the limits. `limit.sh --probe LOOPS [COUNT]` prints the fastest
# of COUNT probes (default a hundred, 0.2 s apart): run it on an idle machine
# (or as root in a session of its own after `echo -20 >/proc/self/autogroup`,
# which gets it the processor). tests/limit_self_test.sh checks this script.
set -u

most_slowness=50
read -r loops reference <<<"${TYPEFERRY_PACE_PROBE:-5000 35000}"

probe() {
  local i
  for ((i = 0; i < loops; i++)); do :; done
}

if [ "${1:-}" = --probe ]; then
  loops=${2:?loops}
  count=${3:-100}
  fastest=
  for ((n = 0; n < count; n++)); do
    a=${EPOCHREALTIME/./}; probe; b=${EPOCHREALTIME/./}
    if [ -z "$fastest" ] || ((b - a < fastest)); then fastest=$((b - a)); fi
    sleep 0.2
  done
  echo "TYPEFERRY_PACE_PROBE=\"$loops $fastest\""
  exit 0
fi

pace="" record=""
while [ $# -gt 0 ]; do
  case $1 in
    --pace) pace=$2; shift 2 ;;
    --record) record=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { sed -n '5p' "$0" >&2; exit 2; }
limit=$1
shift
[ -z "$record" ] || mkdir -p "$(dirname "$record")"

hundredths() { printf '%d.%02d' $(($1 / 100)) $(($1 % 100)); }

# Slowness in hundredths; the idle machine's microseconds used so far.
# The meter keeps both in $state for the record.
state=$(mktemp)
meter() {
  local last=$1 used=0 most=100 least=$((most_slowness * 100)) a b slow
  while :; do
    a=${EPOCHREALTIME/./}; probe; b=${EPOCHREALTIME/./}
    slow=$(((b - a) * 100 / reference))
    ((slow < 100)) && slow=100
    ((slow > most_slowness * 100)) && slow=$((most_slowness * 100))
    ((slow > most)) && most=$slow
    ((slow < least)) && least=$slow
    used=$((used + (b - last) * 100 / slow))
    last=$b
    echo "$used $last $slow $most $least" >"$state"
    if [ -n "$pace" ]; then hundredths "$slow" >"$pace.new" && mv -f "$pace.new" "$pace"; fi
    # ALRM is GNU timeout's own timer signal: it stops the command as its
    # limit would, and timeout exits with 124.
    if ((used >= limit * 1000000)); then kill -ALRM "$2"; return; fi
    sleep 2
  done
}

start=${EPOCHREALTIME/./}
timeout -k 5 $((limit * most_slowness)) "$@" &
run=$!
meter "$start" "$run" >/dev/null 2>&1 &  # its sleeps hold no one's output
metered=$!
# timeout has a process group of its own, out of reach of a Ctrl-C or of a
# stop meant for this script: pass those on, then wait for it to end.
interrupted=
trap 'kill -TERM "$run" 2>/dev/null; interrupted=1' INT TERM HUP
wait "$run"
status=$?
while [ -n "$interrupted" ]; do
  interrupted=
  wait "$run"
  status=$?
done
kill "$metered" 2>/dev/null
wait "$metered" 2>/dev/null
end=${EPOCHREALTIME/./}

if [ -n "$record" ]; then
  read -r used last slow most least <"$state" || { used=0 last=$start slow=100 most=100 least=100; }
  used=$((used + (end - last) * 100 / slow))
  ran=$((end - start))
  mean=$((used > 0 ? ran * 100 / used : 100))
  ((mean < 100)) && mean=100
  echo "limit=$limit ran=$((ran / 1000000)) slowness=$(hundredths "$mean") most=$(hundredths "$most")" \
    "least=$(hundredths "$least") stopped=$([ "$status" -eq 124 ] && echo yes || echo no)" >"$record"
fi
rm -f "$state"
exit "$status"
