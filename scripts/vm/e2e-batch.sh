#!/usr/bin/env bash
# Runs every x86 end-to-end case in one boot of the test VM.
#   e2e-batch.sh OUT [WIN32_BUILD [DIST]] [CASES...]
# Prepares OUT/batch (one folder per case, the 32-bit game and stand-ins from
# WIN32_BUILD/e2e-bin, the DLL from DIST/x86), runs it in the VM and leaves
# each case's stdout.txt, stderr.txt and exit.txt in its folder for
# `e2e.py check-case` / `check-batch`; the VM's own logs go to OUT/.vm/.
# Fails only when the batch could not run; case results are checked apart.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ $# -ge 1 ] || { sed -n '2,8p' "$0" >&2; exit 2; }
out=$1
build=${2:-$root/build/win32}
dist=${3:-$root/dist}
shift $(( $# < 3 ? $# : 3 ))

mkdir -p "$out"
python3 "$root/tests/e2e/e2e.py" prepare-batch --arch x86 --build "$build" --dist "$dist" \
  --out "$out/batch" "$@"

# Room for every case's own limit plus Wine's start-up (the cases share two
# lanes, but one slow case must not starve the rest), and the boot: seconds
# of an idle machine, as every limit here (tests/limit.sh).
limit=240
for run in "$out"/batch/*/run.sh; do
  [ -f "$run" ] || continue
  t=$(sed -n 's/^bash limit.sh .* \([0-9]*\) \\$/\1/p' "$run")
  limit=$(( limit + (${t:-60} + 20) / 2 ))
done

cat >"$out/job.sh" <<'JOB'
# Inside the VM: each case runs from a copy on tmpfs (Wine maps its programs,
# the share is 9p) and its folder goes back whole, timed for the log.
# Starting Wine's services and an X server costs most of a case under
# emulation, so one wineserver stays up for the whole batch and each of the
# two lanes (one per virtual core) keeps its own X server; the lanes take
# cases from a common queue.
cp -r /mnt/batch /tmp/batch || exit 99
cd /tmp/batch || exit 99
mkdir /tmp/claimed
# The probe of tests/limit.sh and its usual time here while a batch runs on
# an idle host (qemu alone on the host's two cores): 3 times its time in a
# quiet VM, as the other lane and the emulator's code translation slow it.
export TYPEFERRY_PACE_PROBE="1000 77000"
# The socket folder made before the X servers start: two servers starting at
# once on an empty /tmp race to make it, and the loser keeps running without
# a socket, which left the batch waiting until its limit.
mkdir -m 1777 /tmp/.X11-unix
xservers=
for lane in 1 2; do
  Xvfb :$lane -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb$lane.log 2>&1 &
  xservers="$xservers $!"
done
# However long a busy host takes, within reason: an X server that died, or
# one without its socket after 10 minutes, ends the batch with its log.
waited=0
until [ -S /tmp/.X11-unix/X1 ] && [ -S /tmp/.X11-unix/X2 ]; do
  if ! kill -0 $xservers 2>/dev/null || [ $waited -ge 3000 ]; then
    echo "the X servers did not start:"; cat /tmp/xvfb1.log /tmp/xvfb2.log; exit 99
  fi
  sleep 0.2
  waited=$(( waited + 1 ))
done
wineserver -p || exit 99
start=$(date +%s)
DISPLAY=:1 wine wineboot >/dev/null 2>&1  # the services, once, before the cases
echo "wine services up in $(( $(date +%s) - start )) s"
export XVFB_RUN=

lane() {
  for dir in */; do
    dir=${dir%/}
    [ -f "$dir/run.sh" ] || continue
    mkdir "/tmp/claimed/$dir" 2>/dev/null || continue
    start=$(date +%s)
    DISPLAY=:$1 sh "$dir/run.sh"
    echo "$dir: exit $(cat "$dir/exit.txt" 2>/dev/null || echo none), $(( $(date +%s) - start )) s," \
      "lane $1, $(cat "$dir/limit.txt" 2>/dev/null)"
    rm -rf "/mnt/batch/$dir" && cp -r "$dir" /mnt/batch/
  done
}
lane 1 & first=$!
lane 2 & second=$!
wait $first $second  # not the X servers
wineserver -k
exit 0
JOB
"$here/run.sh" --timeout "$limit" "$out" "$out/job.sh"
