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

# Room for every case's own timeout plus Wine's start-up, and the boot.
limit=120
for run in "$out"/batch/*/run.sh; do
  [ -f "$run" ] || continue
  t=$(sed -n 's/^timeout -k 5 \([0-9]*\) .*/\1/p' "$run")
  limit=$(( limit + ${t:-60} + 20 ))
done

cat >"$out/job.sh" <<'JOB'
# Inside the VM: each case runs from a copy on tmpfs (Wine maps its programs,
# the share is 9p) and its folder goes back whole, timed for the log.
cp -r /mnt/batch /tmp/batch || exit 99
cd /tmp/batch || exit 99
for dir in */; do
  dir=${dir%/}
  [ -f "$dir/run.sh" ] || continue
  start=$(date +%s)
  sh "$dir/run.sh"
  echo "$dir: exit $(cat "$dir/exit.txt" 2>/dev/null || echo none), $(( $(date +%s) - start )) s"
  rm -rf "/mnt/batch/$dir" && cp -r "$dir" /mnt/batch/
done
JOB
"$here/run.sh" --timeout "$limit" "$out" "$out/job.sh"
