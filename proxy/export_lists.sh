#!/usr/bin/env bash
# The proxies' export lists (proxy/exports/<arch>/<name>.exports) from the
# export tables of the system DLLs they stand in for: the 64-bit ones of the
# machine's Wine, the 32-bit ones of the test VM's Wine, read from its image
# with debugfs (no boot, no root).
#   export_lists.sh check ARCH LISTER   differences from the committed lists
#   export_lists.sh write ARCH LISTER   writes the lists anew (then commit them)
# ARCH is x64 or x86; LISTER is the native build's bin/proxy-export-list.
# Exit 77: the DLLs of that architecture are not at hand.
set -u
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 3 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
mode=$1 arch=$2 lister=$3
names=$(sed -n '/kProxyNames = {/,/}/p' "$here/proxy_names.h" | grep -o '"[a-z0-9_]*"' | tr -d '"' | xargs)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $arch in
  x64)
    dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    [ -f "$dlls/version.dll" ] || { echo "no 64-bit Wine DLLs in $dlls (package wine64)"; exit 77; }
    ;;
  x86)
    image=$("$here/../scripts/vm/build-image.sh" --print-dir)/vm.img
    [ -f "$image" ] || { echo "no test VM image $image (scripts/vm/build-image.sh)"; exit 77; }
    dlls=$work/dlls
    mkdir "$dlls"
    for name in $names; do
      /usr/sbin/debugfs -R "dump /usr/lib/i386-linux-gnu/wine/i386-windows/$name.dll $dlls/$name.dll" \
        "$image" 2>/dev/null
    done
    ;;
  *) echo "ARCH is x64 or x86, not $arch" >&2; exit 2 ;;
esac

failed=0
for name in $names; do
  list=$here/exports/$arch/$name.exports
  if ! "$lister" "$dlls/$name.dll" >"$work/$name.exports"; then
    failed=1
    continue
  fi
  if [ "$mode" = write ]; then
    cp "$work/$name.exports" "$list"
  elif ! diff -u "$list" "$work/$name.exports"; then
    echo "$list no longer matches $dlls/$name.dll: run $0 write $arch $lister and commit the list"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "$arch export lists: $mode done for $names"
exit "$failed"
