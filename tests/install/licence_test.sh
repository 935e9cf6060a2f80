#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the sources carry their licence: LICENSE holds the GPL's
# text, and every C++, CMake and shell file that git tracks names it in an
# SPDX line, first or right after a shebang. Skips (77) outside a git
# checkout, where the files cannot be listed.
#   licence_test.sh <source folder>
set -euo pipefail
cd "$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
spdx='SPDX-License-Identifier: GPL-3.0-or-later'

grep -q 'GNU GENERAL PUBLIC LICENSE' LICENSE 2>/dev/null &&
  grep -q 'Version 3, 29 June 2007' LICENSE ||
  fail "LICENSE does not hold the GPL version 3"
if ! files=$(git ls-files 2>/dev/null); then
  echo "not a git checkout: the sources are not checked" >&2
  exit 77
fi
missing=()
while IFS= read -r file; do
  case $file in
    .ci/*|cmake/*|src/*|tests/*|bench/*|fuzz/*|tools/*|CMakeLists.txt) ;;
    *) continue ;;
  esac
  case $file in
    *.cc|*.h|*.sh|*.cmake|*CMakeLists.txt) ;;
    *) head -c2 "$file" | grep -q '^#!' || continue ;;
  esac
  line=1
  head -c2 "$file" | grep -q '^#!' && line=2
  sed -n "${line}p" "$file" | grep -qE "^(//|#) $spdx\$" || missing+=("$file")
done <<<"$files"
[ ${#missing[@]} -eq 0 ] ||
  fail "no '$spdx' line at the top of: ${missing[*]}"
echo "licence checks passed"
