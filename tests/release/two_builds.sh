#!/bin/sh
# two_builds.sh ROOT WORK: the shipped DLLs are the same bytes from another
# folder at another time. Copies the sources of ROOT (without what builds and
# tests leave) to a folder of another name and depth under WORK, builds
# TYPEFERRY.dll and the version.dll proxy there with the win64 preset,
# compiling every file again, and compares both with ROOT/dist/x64.
# The compiler cache, if the build uses one, is used the same way but never
# read (CCACHE_RECACHE): with a base_dir it hands the compiler paths relative
# to the build folder, which the debug files keep, so the copy is built as
# ROOT was, and WORK should be under the same base_dir.
set -eu
root=$(cd "$1" && pwd) work=$2
rm -rf "$work"
copy=$work/another/place/typeferry-copy
mkdir -p "$copy"
(cd "$root" && tar --exclude=./build --exclude=./dist --exclude=./release --exclude=./.git \
  --exclude=./demo/out -cf - .) | (cd "$copy" && tar -xf -)
cd "$copy"
export CCACHE_RECACHE=1
cmake --preset win64 >build.log 2>&1 &&
  cmake --build --preset win64 -j 2 --target TYPEFERRY proxy_version >>build.log 2>&1 ||
  { tail -n 40 build.log; exit 1; }
status=0
for file in TYPEFERRY.dll proxy/version.dll; do
  echo "$(sha256sum <"$root/dist/x64/$file" | cut -c1-64) $root/dist/x64/$file"
  echo "$(sha256sum <"$copy/dist/x64/$file" | cut -c1-64) $copy/dist/x64/$file"
  cmp "$root/dist/x64/$file" "$copy/dist/x64/$file" || status=1
done
[ $status -ne 0 ] || rm -rf "$work"
exit $status
