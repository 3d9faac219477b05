#!/usr/bin/env bash
# Both DLLs: named TYPEFERRY.dll, exactly one export (?stratmessage@@YAXXZ),
# and imports from system DLLs only, so a translator ships one file.
# Each proxy: named as its system DLL, exporting exactly the names and
# ordinals of its list (proxy/exports/<arch>/), then ?stratmessage@@YAXXZ at
# the next ordinal, with the same imports.
set -u
dist=$1
lists=$(cd "$(dirname "$0")/../proxy/exports" && pwd)
allowed='^(KERNEL32|USER32|GDI32|ADVAPI32|msvcrt)\.dll$'
fail=0

# "ORDINAL NAME" per export, NAME - for by ordinal only, by ordinal.
exports_of() {
  awk '/^Export Address Table -- Ordinal Base/{base=$NF; t=1; next}
       t==1&&/^\t\[/{gsub(/[][]/," "); ord[base+$1]=1; next}
       t==1{t=0}
       /\[Ordinal\/Name Pointer\] Table/{n=1; next}
       n&&/^\t\[/{gsub(/[][]/," "); name[base+$1]=$2; next}
       n{n=0}
       END{for (o in ord) print o, (o in name ? name[o] : "-")}' <<<"$1" | sort -n
}

check() {  # DLL OBJDUMP NAME EXPECTED-EXPORTS
  local dll=$1 tool=$2 want_name=$3 want_exports=$4
  if [ ! -f "$dll" ]; then echo "missing $dll"; fail=1; return; fi
  local dump name exports imports
  dump=$($tool -p "$dll")
  name=$(sed -n 's/^Name[ \t]*[0-9a-f]* *//p' <<<"$dump" | head -1)
  exports=$(exports_of "$dump")
  imports=$(sed -n 's/^\tDLL Name: //p' <<<"$dump")
  echo "$dll: name=$name exports=$(wc -l <<<"$exports") imports=[$(echo $imports)]"
  [ "$name" = "$want_name" ] || { echo "  wrong library name"; fail=1; }
  diff <(echo "$want_exports") <(echo "$exports") >/dev/null ||
    { echo "  wrong exports:"; diff <(echo "$want_exports") <(echo "$exports") | head; fail=1; }
  for imp in $imports; do
    grep -qiE "$allowed" <<<"$imp" || { echo "  non-system import: $imp"; fail=1; }
  done
}

for arch in x86:i686 x64:x86_64; do
  dir=${arch%%:*}; tool=${arch#*:}-w64-mingw32-objdump
  check "$dist/$dir/TYPEFERRY.dll" "$tool" TYPEFERRY.dll "1 ?stratmessage@@YAXXZ"
  for list in "$lists/$dir"/*.exports; do
    name=$(basename "$list" .exports)
    want=$(grep '^[0-9]' "$list" | cut -d' ' -f1,2)
    last=$(tail -n 1 <<<"$want" | cut -d' ' -f1)
    check "$dist/$dir/proxy/$name.dll" "$tool" "$name.dll" \
      "$(printf '%s\n%s' "$want" "$((last + 1)) ?stratmessage@@YAXXZ")"
  done
done
exit $fail
