#!/bin/sh
# release_check.sh PYTHON ROOT OUT: make release's last steps on the files the
# tests ran (dist/, with build/win32 and build/win64's lists), twice into two
# folders: the two archives must be the same bytes, and the first must pass
# check_release.py (files, SHA256SUMS, stripped, version resources, sizes,
# notices).
set -eu
python=$1 root=$2 out=$3
rm -rf "$out"
mkdir -p "$out/first" "$out/second"
"$python" "$root/scripts/release/make_release.py" "$root" "$out/first"
"$python" "$root/scripts/release/make_release.py" "$root" "$out/second"
version=$(head -n 1 "$root/VERSION")
if ! cmp "$out/first/typeferry-$version.zip" "$out/second/typeferry-$version.zip"; then
  echo "two runs over the same files gave different archives"
  exit 1
fi
"$python" "$root/scripts/release/check_release.py" "$root" "$out/first"
