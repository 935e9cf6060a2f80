#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
shift || true
bash tools/setup.sh
bash tools/build.sh "$folder" "$@"
ctest --test-dir "$folder" --output-on-failure --parallel "$(nproc)"
