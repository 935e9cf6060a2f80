#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package vellumix_<version>-<revision>_<arch>.deb into the folder
# given (default: the current one), from a release build of its own.
#   bash tools/make_deb.sh [output folder]
set -euo pipefail
output=$(realpath "${1:-.}")
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh build-deb -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
(cd build-deb && cpack -G DEB -B "$output" >/dev/null)
rm -rf "$output/_CPack_Packages"
ls "$output"/vellumix_*.deb
