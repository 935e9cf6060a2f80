#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (the packages to build, and ripgrep, the search
# benchmark's second reference), builds one benchmark and runs it with the
# flags given:
#   bash tools/bench.sh search_benchmark --albums 100000
set -euo pipefail
cd "$(dirname "$0")/.."
benchmarks=(scan_benchmark search_benchmark browse_benchmark view_benchmark
            play_benchmark export_benchmark catalogue_check)
name=${1:-}
known=false
# Only a benchmark's own name: never a path to run.
for benchmark in "${benchmarks[@]}"; do
  [ "$name" = "$benchmark" ] && known=true
done
if ! $known; then
  echo "usage: bash tools/bench.sh BENCHMARK [FLAGS]; BENCHMARK is one of:" >&2
  echo "  ${benchmarks[*]}" >&2
  exit 2
fi
shift
bash tools/setup.sh ripgrep
VELLUMIX_TARGETS="$name" bash tools/build.sh build
exec "build/bench/$name" "$@"
