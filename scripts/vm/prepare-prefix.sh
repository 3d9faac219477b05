# Runs once in the VM while the image is built: the 32-bit Wine prefix every
# later boot starts from. On failure it prints what Wine's loader saw.
cd /
mkdir -p "$(dirname "$WINEPREFIX")"
start=$(date +%s)
if wine wineboot --init && wineserver -w &&
   [ -f "$WINEPREFIX/drive_c/windows/system32/gdi32.dll" ]; then
  echo "prefix ready in $(( $(date +%s) - start )) s"
  exit 0
fi
echo "wineboot failed after $(( $(date +%s) - start )) s; diagnostics:"
uname -a
grep -m1 '^flags' /proc/cpuinfo
cat /proc/sys/vm/mmap_min_addr /proc/sys/vm/overcommit_memory
ls -l /usr/bin/wine /usr/lib/wine/ /usr/lib/i386-linux-gnu/wine/i386-windows/kernel32.dll
rm -rf "$WINEPREFIX"
WINEDEBUG=warn+module,err+all,+loaddll wine wineboot --init 2>&1 | tail -n 60
exit 1
