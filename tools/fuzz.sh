#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (into build-fuzz) and runs each one.
#   tools/fuzz.sh                      every target, 1000 runs each (a smoke run)
#   tools/fuzz.sh --runs N [target..]  N runs each
#   tools/fuzz.sh --seconds S [target..]
#                                      S seconds each, e.g. 3600 for an hour
# A target is every folder of fuzz/corpus/ (its seeds); the inputs a run
# finds go to build-fuzz/corpus/<target>/ and are kept for the next run, and
# a crash leaves its input in build-fuzz/artifacts/. Exits non-zero on the
# first target that fails.
set -euo pipefail
cd "$(dirname "$0")/.."
limit=(-runs=1000)
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    *) break ;;
  esac
done
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

bash tools/setup.sh
folder=build-fuzz
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELLUMIX_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$folder" --target "${targets[@]}" >"$folder/build.log" 2>&1 ||
  { tail -n 40 "$folder/build.log" >&2; exit 1; }

# Qt keeps caches for the whole process (parsed settings, plug-ins), which
# a leak check after every input takes for leaks, at great cost.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
mkdir -p "$folder/artifacts" "$folder/logs"
for target in "${targets[@]}"; do
  mkdir -p "$folder/corpus/$target"
  log="$folder/logs/$target.log"
  echo "== $target (log: $log)"
  if ! "$folder/fuzz/$target" "${limit[@]}" -max_len=65536 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$folder/artifacts/$target-" \
      "$folder/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "$target failed; the input is in $folder/artifacts/" >&2
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
done
