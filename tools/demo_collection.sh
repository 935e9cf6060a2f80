#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the demo collection and names it as the music folder when no music
# folder is configured yet; existing settings are never changed. Files of
# the demo that are missing are made again while the settings name it.
#   demo_collection.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
generator=${1:-build}/tools/demo/vellumix_demo_collection

config_home=${XDG_CONFIG_HOME:-$HOME/.config}
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
settings="$config_home/Orskelt/vellumix.conf"
demo="$data_home/vellumix-demo"

if [ -f "$settings" ] && grep -q '^\[Paths\]' "$settings"; then
  if grep -qxF "0=$demo" "$settings"; then "$generator" "$demo"; fi
  exit 0
fi

# Covers drawn for each album but one, and short tones as WAV tracks.
"$generator" "$demo"

mkdir -p "$(dirname "$settings")"
if [ -f "$settings" ]; then
  cp "$settings" "$settings.before-demo"
fi
has_group() { [ -f "$settings" ] && grep -q "^\[$1\]" "$settings"; }
{
  if [ -f "$settings" ]; then cat "$settings"; echo; fi
  has_group Formats || printf '[Formats]\n0=*.wav\n\n'
  printf '[Paths]\n0=%s\n\n' "$demo"
  has_group Special || printf '[Special]\n0=# Various\n'
} >"$settings.new"
mv "$settings.new" "$settings"
echo "Demo collection made in $demo"
