#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the tests of the threaded library code (scan, loader, album cache,
# track index writer, work in parts) with clang and ThreadSanitizer into
# build-tsan and runs them. Qt's and GLib's own internals are suppressed, see
# tools/tsan-suppressions.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=(scan_test library_files_test album_store_test common_test)
bash tools/setup.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELLUMIX_TSAN=ON >/dev/null
cmake --build build-tsan --target "${tests[@]}" >build-tsan/build.log 2>&1 ||
  { tail -n 40 build-tsan/build.log >&2; exit 1; }
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tools/tsan-suppressions.txt"
export QT_QPA_PLATFORM=offscreen
for test in "${tests[@]}"; do
  echo "== $test"
  build-tsan/tests/"$test" -silent
done
