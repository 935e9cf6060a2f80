#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's screenshot of the main window on the demo collection:
# the program runs under Xvfb with a window manager, in a home of its own,
# an album is picked with the keyboard, and the window is captured.
#   bash tools/screenshot.sh [output, default docs/screenshot.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-docs/screenshot.png}")
bash tools/setup.sh xdotool imagemagick
VELLUMIX_TARGETS="vellumix vellumix_demo_collection" bash tools/build.sh build

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
export XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$XDG_CONFIG_HOME/Orskelt" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
demo=$work/Music
build/tools/demo/vellumix_demo_collection "$demo"
# A settings file as the first start leaves it, with the window placed.
cat >"$XDG_CONFIG_HOME/Orskelt/vellumix.conf" <<SETTINGS
[General]
Version=117
SavePos=1
Xpos=0
Ypos=0
Xsize=900
Ysize=560
xSep=260

[Formats]
0=*.wav

[Paths]
0=$demo

[Special]
0=# Various
SETTINGS

# Xvfb picks a free display and writes its number to the pipe.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x640x24 -nolisten tcp 2>/dev/null &
          echo "pid $!")
read -r -u 3 line
xvfb_pid=${line#pid }
pids+=("$xvfb_pid")
read -r -u 3 display
export DISPLAY=:$display
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

build/src/vellumix >/dev/null 2>&1 &
pids+=($!)
window=$(xdotool search --sync --onlyvisible --class vellumix | head -n 1)
sleep 2  # the scan and the first paint
xdotool windowactivate --sync "$window"
# In the tree: Music, its third artist, that artist's first album.
xdotool key --window "$window" --delay 150 Home Down Down Down Down Down Right \
  Down
sleep 2  # the tracks and the cover
# The screen's part under the window, the cover window included.
frame=$(xwininfo -id "$window")
value() { awk -v key="$1" -F: '$1 ~ key { gsub(/ /, "", $2); print $2 }' \
            <<<"$frame"; }
geometry="$(value Width)x$(value Height)+$(value 'Absolute upper-left X')"
geometry+="+$(value 'Absolute upper-left Y')"
mkdir -p "$(dirname "$output")"
import -window root -crop "$geometry" +repage "$output"
echo "Screenshot written to $output"
