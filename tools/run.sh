#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts Vellumix. When no music folder
# is configured yet, a small demo collection is made and configured first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
echo "Building Vellumix in build/ (the first build takes a few minutes)..."
VELLUMIX_TARGETS="vellumix vellumix_demo_collection" bash tools/build.sh build
bash tools/demo_collection.sh build
exec build/src/vellumix "$@"
