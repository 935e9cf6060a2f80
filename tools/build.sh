#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into the folder given (default: build), with any
# further CMake options passed on. VELLUMIX_TARGETS names the targets to
# build (default: all, the tests included).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
shift || true
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for target in ${VELLUMIX_TARGETS:-}; do targets+=(--target "$target"); done
# Ninja prints its progress as [done/total] before each step.
cmake --build "$folder" --parallel "${targets[@]}"
