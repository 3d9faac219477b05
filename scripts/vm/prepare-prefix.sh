# Runs once in the VM while the image is built: the 32-bit Wine prefix every
# later boot starts from. The first Wine start of a boot has been seen to stop
# after minutes with "could not load kernel32.dll", so it is tried again.
cd /
mkdir -p "$(dirname "$WINEPREFIX")"
for try in 1 2 3; do
  start=$(date +%s)
  if timeout 900 wine wineboot --init && wineserver -w &&
     [ -f "$WINEPREFIX/drive_c/windows/system32/gdi32.dll" ]; then
    echo "prefix ready in $(( $(date +%s) - start )) s (try $try)"
    exit 0
  fi
  echo "wineboot failed after $(( $(date +%s) - start )) s (try $try)"
  wineserver -k
  rm -rf "$WINEPREFIX"
done
exit 1
