# Runs once in the VM while the image is built: the 32-bit Wine prefix every
# later boot starts from (init sets WINEPREFIX and WINEARCH).
set -e
mkdir -p "$(dirname "$WINEPREFIX")"
start=$(date +%s)
wine wineboot --init
wineserver -w
test -f "$WINEPREFIX/drive_c/windows/system32/gdi32.dll"
echo "prefix ready in $(( $(date +%s) - start )) s"
