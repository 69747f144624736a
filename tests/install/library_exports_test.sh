#!/usr/bin/env bash
# The shared library exports the public operations, every one of
# operation_list.h, and nothing else: no C++ of the library's insides, of its
# host services or of the C++ runtime's templates. It carries the major
# version in its soname and needs no relocation of its code.
#   library_exports_test.sh LIBRARY OPERATION_LIST SONAME
set -u
library=$1
list=$2
soname=$3
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

operations=$(sed -n -E 's/^GAMELIB_[A-Z]+\([^,]+, *([A-Za-z0-9_]+),.*/\1/p' "$list" | sort)
[ -n "$operations" ] || fail "no operation read from $list"
# Each export is a function (T) whose demangled name is an operation's.
exported=$(nm -D --defined-only "$library" | awk '{print $2, $3}')
not_functions=$(echo "$exported" | awk '$1 != "T"')
[ -z "$not_functions" ] || fail "exports that are not functions: $not_functions"
names=$(echo "$exported" | awk '{print $2}' | c++filt | sed 's/(.*//' | sort)
if [ "$names" != "$operations" ]; then
  fail "the exports are not the operations"
  diff <(echo "$operations") <(echo "$names") | sed -n 's/^</  missing: /p; s/^>/  extra: /p'
fi
dynamic=$(readelf -d "$library")
echo "$dynamic" | grep -q "SONAME.*\[$soname\]" || fail "soname is not $soname: $(echo "$dynamic" | grep SONAME)"
echo "$dynamic" | grep -q TEXTREL && fail "the code needs relocations (not position-independent)"
[ "$failures" = 0 ] || exit 1
echo "passed: $(echo "$operations" | wc -l) operations exported, nothing else"
