#!/bin/sh
# expect_compile.sh COMPILER ROOT VARIANT ok|rejected
# Compiles hook_pair_check.cpp with one hook variant; "rejected" passes only
# when the compiler refuses the PairHook call itself.
compiler=$1 root=$2 variant=$3 expect=$4
out=$("$compiler" -std=c++17 -fsyntax-only -I"$root" -DHOOK_VARIANT="$variant" \
  "$root/startup/tests/hook_pair_check.cpp" 2>&1)
status=$?
if [ "$expect" = ok ]; then
  [ $status -eq 0 ] && exit 0
  echo "$out"; echo "expected variant $variant to compile"; exit 1
fi
if [ $status -ne 0 ] && echo "$out" | grep -q "PairHook"; then exit 0; fi
echo "$out"; echo "expected variant $variant to be rejected at PairHook"; exit 1
