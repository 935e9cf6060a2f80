#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program's PNG icons from its SVG, after the SVG changed
# (needs rsvg-convert from Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../src/resources/desktop/icons"
for size in 48 128 256; do
  mkdir -p "$size"
  rsvg-convert --width "$size" --height "$size" vellumix.svg \
    --output "$size/vellumix.png"
done
