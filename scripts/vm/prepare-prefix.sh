# Runs once in the VM while the image is built: the 32-bit Wine prefix every
# later boot starts from. Wine waits at most five minutes for a new prefix's
# set-up and then stops with "could not load kernel32.dll"; under emulation
# the set-up takes longer, so it is left to finish and Wine started again.
cd /
# No Mono or Gecko here to install: skip looking for them.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$WINEPREFIX")"
start=$(date +%s)
wine wineboot --init || echo "first start ended with status $? after $(( $(date +%s) - start )) s"
wineserver -w
if timeout 900 wine wineboot --init && wineserver -w &&
   [ -f "$WINEPREFIX/drive_c/windows/system32/gdi32.dll" ]; then
  echo "prefix ready in $(( $(date +%s) - start )) s"
  exit 0
fi
echo "no usable prefix after $(( $(date +%s) - start )) s"
exit 1
