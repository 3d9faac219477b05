#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, once.
# `apt-get update` runs at most once per call, and only when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build make g++ pkg-config
  libgtest-dev googletest libbenchmark-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64
  wine64 xvfb xauth x11-utils xdotool locales-all
  gcc-multilib g++-multilib qemu-user-static
  libcapstone-dev libfreetype-dev fonts-dejavu-core fonts-wqy-microhei
  qemu-system-x86 debootstrap e2fsprogs
  clang
  gettext python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
