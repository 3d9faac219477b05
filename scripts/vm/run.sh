#!/usr/bin/env bash
# Boots the 32-bit test VM once and runs one job script in it.
#
#   run.sh [--image DIR] [--writable] [--timeout SEC] SHARE SCRIPT
#
# SHARE is a host folder the guest sees as /mnt; SCRIPT is copied to
# SHARE/.vm/job (after guest-env.sh: WINEPREFIX is the prepared 32-bit prefix)
# and run there by sh. Afterwards SHARE/.vm/ holds guest.log (the job's output, also printed
# here), status, console.log (the kernel's serial console) and limit.txt (how
# long the VM ran and how slow the host was). Exits with the job's status, or
# 125 when the VM gave none (no boot, crash, timeout). The timeout (default
# 1800) counts seconds of an idle host (tests/limit.sh): a busy one stretches it.
# The image defaults to the cached one (built first if missing); the disk is
# opened with snapshot=on unless --writable (used only to build the image).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
image="" snapshot=on limit=1800
while [ $# -gt 0 ]; do
  case $1 in
    --image) image=$2; shift 2 ;;
    --writable) snapshot=off; shift ;;
    --timeout) limit=$2; shift 2 ;;
    -*) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || { sed -n '2,15p' "$0" >&2; exit 2; }
share=$(cd "$1" && pwd)
script=$2
[ -n "$image" ] || image=$("$here/build-image.sh")

vm="$share/.vm"
rm -rf "$vm"
mkdir -p "$vm"
cat "$here/guest-env.sh" "$script" >"$vm/job"

start=$(date +%s)
set +e
bash "$here/../../tests/limit.sh" --record "$vm/limit.txt" "$limit" qemu-system-x86_64 \
  -accel tcg,thread=multi -cpu qemu64,+ssse3,+sse4.1,+sse4.2,+popcnt -smp 2 -m 4096 \
  -nographic -no-reboot \
  -kernel "$image/vmlinuz" -initrd "$image/initrd.img" \
  -append "root=/dev/vda rw console=ttyS0 init=/typeferry-init" \
  -drive "file=$image/vm.img,if=virtio,format=raw,snapshot=$snapshot" \
  -virtfs "local,path=$share,mount_tag=share,security_model=none" \
  </dev/null >"$vm/console.log" 2>&1
qemu_status=$?
set -e
echo "vm: ran $(( $(date +%s) - start )) s (qemu status $qemu_status; $(cat "$vm/limit.txt" 2>/dev/null))" >&2

[ -f "$vm/guest.log" ] && cat "$vm/guest.log"
if [ ! -s "$vm/status" ]; then
  [ "$qemu_status" -eq 124 ] &&
    echo "vm: stopped by its limit of $limit s of an idle host ($(cat "$vm/limit.txt"))" >&2
  echo "vm: the job left no status; last lines of $vm/console.log:" >&2
  tail -n 30 "$vm/console.log" >&2
  exit 125
fi
exit "$(cat "$vm/status")"
