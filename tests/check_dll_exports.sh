#!/usr/bin/env bash
# Both DLLs: named TYPEFERRY.dll, exactly one export (?stratmessage@@YAXXZ),
# and imports from system DLLs only, so a translator ships one file.
set -u
dist=$1
allowed='^(KERNEL32|USER32|GDI32|ADVAPI32|msvcrt)\.dll$'
fail=0
for arch in x86:i686 x64:x86_64; do
  dir=${arch%%:*}; tool=${arch#*:}-w64-mingw32-objdump
  dll=$dist/$dir/TYPEFERRY.dll
  if [ ! -f "$dll" ]; then echo "missing $dll"; fail=1; continue; fi
  dump=$($tool -p "$dll")
  name=$(sed -n 's/^Name[ \t]*[0-9a-f]* *//p' <<<"$dump" | head -1)
  exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&/^\t\[/{print $NF;next} t{t=0}' <<<"$dump")
  imports=$(sed -n 's/^\tDLL Name: //p' <<<"$dump")
  echo "$dll: name=$name exports=[$exports] imports=[$(echo $imports)]"
  [ "$name" = "TYPEFERRY.dll" ] || { echo "  wrong library name"; fail=1; }
  [ "$exports" = '?stratmessage@@YAXXZ' ] || { echo "  wrong exports"; fail=1; }
  for imp in $imports; do
    grep -qiE "$allowed" <<<"$imp" || { echo "  non-system import: $imp"; fail=1; }
  done
done
exit $fail
