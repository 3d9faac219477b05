#!/usr/bin/env bash
# Builds the 32-bit test VM image once and prints the folder that holds it
# (vm.img, vmlinuz, initrd.img): the base image of build-base.sh plus a
# 32-bit Wine prefix made by booting it once. The folder is
#   ${TYPEFERRY_VM_CACHE:-~/.cache/typeferry}/vm-<hash of the recipe files>
# so a changed recipe builds a new image; the build happens in a temporary
# folder renamed at the end, so an interrupted build is never used.
#   build-image.sh [--print-dir]   (--print-dir: only print where it goes)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
recipe=(build-base.sh init build-image.sh prepare-prefix.sh guest-env.sh)
hash=$(cd "$here" && cat "${recipe[@]}" | sha256sum | cut -c1-16)
cache=${TYPEFERRY_VM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/typeferry}
final="$cache/vm-$hash"

if [ "${1:-}" = --print-dir ]; then echo "$final"; exit 0; fi
ready() { [ -f "$final/vm.img" ] && [ -f "$final/vmlinuz" ] && [ -f "$final/initrd.img" ]; }
if ready; then echo "$final"; exit 0; fi

base=$("$here/build-base.sh")
mkdir -p "$cache"
exec 9>"$cache/build.lock"
flock 9  # a second caller waits and then finds the image ready
if ready; then echo "$final"; exit 0; fi

tmp=$(mktemp -d "$cache/.vm-$hash.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
start=$(date +%s)
cp --sparse=always "$base/vm.img" "$tmp/vm.img"
cp "$base/vmlinuz" "$base/initrd.img" "$tmp/"
echo "build-image: the 32-bit Wine prefix, in the VM" >&2
mkdir -p "$tmp/share"
"$here/run.sh" --image "$tmp" --writable --timeout 3000 "$tmp/share" "$here/prepare-prefix.sh" >&2
mv "$tmp/share/.vm/guest.log" "$tmp/prefix.log"
rm -rf "$tmp/share"
trap - EXIT
mv "$tmp" "$final"
# Images of older recipes and leftovers of killed builds (the lock keeps out
# live ones); a VM still running one keeps its open file until it stops.
find "$cache" -mindepth 1 -maxdepth 1 \( -name 'vm-*' -o -name '.vm-*' \) ! -path "$final" \
  -exec rm -rf --one-file-system {} +
echo "build-image: ready in $(( $(date +%s) - start )) s: $final" >&2
echo "$final"
