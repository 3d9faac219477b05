#!/usr/bin/env bash
# Builds the test VM's base image once (Debian with 32-bit Wine, no prefix)
# and prints its folder (vm.img, vmlinuz, initrd.img):
#   ${TYPEFERRY_VM_CACHE:-~/.cache/typeferry}/base-<hash of this file and init>
# built in a temporary folder renamed at the end, so an interrupted build is
# never used. Needs root (debootstrap, chroot) and the Debian mirror that the
# machine's own apt sources name. build-image.sh adds the Wine prefix.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
hash=$(cd "$here" && cat build-base.sh init | sha256sum | cut -c1-16)
cache=${TYPEFERRY_VM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/typeferry}
final="$cache/base-$hash"

ready() { [ -f "$final/vm.img" ] && [ -f "$final/vmlinuz" ] && [ -f "$final/initrd.img" ]; }
if ready; then echo "$final"; exit 0; fi
mkdir -p "$cache"
exec 8>"$cache/base.lock"
flock 8  # a second caller waits and then finds the image ready
if ready; then echo "$final"; exit 0; fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# The first Debian bookworm archive of the apt sources (deb822 or one-line).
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
[ -n "$mirror" ] || { echo "build-base: no bookworm mirror in the apt sources" >&2; exit 1; }

tmp=$(mktemp -d "$cache/.base-$hash.XXXXXX")
root="$tmp/root"
cleanup() {
  mountpoint -q "$root/proc" 2>/dev/null && $SUDO umount "$root/proc"
  $SUDO rm -rf "$tmp"
}
trap cleanup EXIT

start=$(date +%s)
step() { echo "build-base: $* ($(( $(date +%s) - start )) s)" >&2; }

# debootstrap fetches one package at a time, apt in parallel: the bare
# minbase comes from debootstrap, the kernel, X and Wine in one apt run (which
# also makes the initrd only once).
# A mirror's passing hiccup should not fail a test run: three tries.
step "debootstrap from the machine's mirror"
for try in 1 2 3; do
  $SUDO debootstrap --arch=amd64 --variant=minbase bookworm "$root" "$mirror" \
    >"$tmp/debootstrap.log" 2>&1 && break
  [ "$try" -lt 3 ] || { tail -n 30 "$tmp/debootstrap.log" >&2; exit 1; }
  step "debootstrap failed (try $try), again"
  $SUDO rm -rf --one-file-system "$root"
done

step "kernel, X and 32-bit Wine in the chroot"
$SUDO cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "deb $mirror bookworm main" | $SUDO tee "$root/etc/apt/sources.list" >/dev/null
$SUDO mount -t proc proc "$root/proc"
$SUDO chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive sh -ec '
  dpkg --add-architecture i386
  apt-get update -qq -o Acquire::Retries=3
  apt-get install -y -qq -o Acquire::Retries=3 --no-install-recommends \
    linux-image-amd64 initramfs-tools kmod udev xvfb xauth ca-certificates \
    wine wine32:i386 locales-all
  apt-get clean' >"$tmp/chroot.log" 2>&1 || { tail -n 30 "$tmp/chroot.log" >&2; exit 1; }
$SUDO umount "$root/proc"
$SUDO rm -f "$root/etc/resolv.conf"
$SUDO install -m 0755 "$here/init" "$root/typeferry-init"

step "kernel, initrd and the ext4 image"
$SUDO cp "$(ls "$root"/boot/vmlinuz-* | sort -V | tail -n 1)" "$tmp/vmlinuz"
$SUDO cp "$(ls "$root"/boot/initrd.img-* | sort -V | tail -n 1)" "$tmp/initrd.img"
$SUDO mkfs.ext4 -q -F -d "$root" "$tmp/vm.img" 6G >&2
$SUDO rm -rf "$root"

trap - EXIT
mv "$tmp" "$final"
# Older bases and leftovers of killed builds (the lock keeps out live ones).
find "$cache" -mindepth 1 -maxdepth 1 \( -name 'base-*' -o -name '.base-*' \) ! -path "$final" \
  -exec $SUDO rm -rf --one-file-system {} +
step "ready: $final"
echo "$final"
