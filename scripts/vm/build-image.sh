#!/usr/bin/env bash
# Builds the 32-bit test VM image once and prints the folder that holds it
# (vm.img, vmlinuz, initrd.img). The folder is
#   ${TYPEFERRY_VM_CACHE:-~/.cache/typeferry}/vm-<hash of the recipe files>
# so a changed recipe builds a new image; the build happens in a temporary
# folder renamed at the end, so an interrupted build is never used.
#   build-image.sh [--print-dir]   (--print-dir: only print where it goes)
# Needs root (debootstrap, chroot) and the Debian mirror of the machine's
# own apt sources.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
recipe=(build-image.sh init prepare-prefix.sh)
hash=$(cd "$here" && cat "${recipe[@]}" | sha256sum | cut -c1-16)
cache=${TYPEFERRY_VM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/typeferry}
final="$cache/vm-$hash"

if [ "${1:-}" = --print-dir ]; then echo "$final"; exit 0; fi
ready() { [ -f "$final/vm.img" ] && [ -f "$final/vmlinuz" ] && [ -f "$final/initrd.img" ]; }
if ready; then echo "$final"; exit 0; fi

mkdir -p "$cache"
exec 9>"$cache/build.lock"
flock 9  # a second caller waits and then finds the image ready
if ready; then echo "$final"; exit 0; fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# The first Debian archive the machine's apt sources name (deb822 or one-line).
mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS=""} /(^|\n)Types:[^\n]*deb( |\n|$)/ && /Suites:[^\n]*bookworm( |\n|$)/ {
           if (match($0, /URIs:[ \t]*[^ \t\n]+/)) { u=substr($0,RSTART,RLENGTH); sub(/URIs:[ \t]*/,"",u); print u; exit } }' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1=="deb" { i=2; if ($i ~ /^\[/) while ($i !~ /\]$/) i++; if ($i ~ /^\[/ || $i ~ /\]$/) i++;
                     if ($(i+1)=="bookworm") { print $i; exit } }' "$f"
  done
}
mirror=$(mirror | head -n 1)
[ -n "$mirror" ] || { echo "build-image: no bookworm mirror in the apt sources" >&2; exit 1; }

tmp=$(mktemp -d "$cache/.vm-$hash.XXXXXX")
root="$tmp/root"
cleanup() {
  mountpoint -q "$root/proc" 2>/dev/null && $SUDO umount "$root/proc"
  $SUDO rm -rf "$tmp"
}
trap cleanup EXIT

start=$(date +%s)
step() { echo "build-image: $* ($(( $(date +%s) - start )) s)" >&2; }

step "debootstrap from the machine's mirror"
$SUDO debootstrap --arch=amd64 --variant=minbase \
  --include=linux-image-amd64,initramfs-tools,kmod,udev,xvfb,xauth,ca-certificates \
  bookworm "$root" "$mirror" >"$tmp/debootstrap.log" 2>&1 \
  || { tail -n 30 "$tmp/debootstrap.log" >&2; exit 1; }

step "32-bit Wine in the chroot"
$SUDO cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "deb $mirror bookworm main" | $SUDO tee "$root/etc/apt/sources.list" >/dev/null
$SUDO mount -t proc proc "$root/proc"
$SUDO chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive sh -ec '
  dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends wine wine32:i386 locales-all
  apt-get clean' >"$tmp/chroot.log" 2>&1 || { tail -n 30 "$tmp/chroot.log" >&2; exit 1; }
$SUDO umount "$root/proc"
$SUDO rm -f "$root/etc/resolv.conf"
$SUDO install -m 0755 "$here/init" "$root/typeferry-init"

step "kernel, initrd and the ext4 image"
$SUDO cp "$(ls "$root"/boot/vmlinuz-* | sort -V | tail -n 1)" "$tmp/vmlinuz"
$SUDO cp "$(ls "$root"/boot/initrd.img-* | sort -V | tail -n 1)" "$tmp/initrd.img"
$SUDO mkfs.ext4 -q -F -d "$root" "$tmp/vm.img" 6G
$SUDO rm -rf "$root"

step "the 32-bit Wine prefix, in the VM"
mkdir -p "$tmp/share"
"$here/run.sh" --image "$tmp" --writable --timeout 600 "$tmp/share" "$here/prepare-prefix.sh" >&2

mv "$tmp/share/.vm/guest.log" "$tmp/prefix.log"
rm -rf "$tmp/share"
trap - EXIT
mv "$tmp" "$final"
step "ready: $final"
echo "$final"
