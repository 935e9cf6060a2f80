#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program as a Wayland client of a weston compositor of its own,
# on Qt's wayland platform.
#
#   with_weston.sh [--seat] program [arguments...]
#
# Weston runs headless, which has no input devices: no window is ever
# activated. With --seat it runs through its X11 back end on a private Xvfb
# display instead, whose keyboard and pointer make a seat, so the compositor
# hands the keyboard to windows as on a desktop.
#
# Exit code 77 (skipped) when weston, Qt's Wayland plugin or (with --seat)
# Xvfb is not installed.
set -euo pipefail
seat=false
if [ "${1:-}" = --seat ]; then
  seat=true
  shift
fi
skip() { echo "skipped: $1"; exit 77; }
command -v weston >/dev/null || skip "weston is not installed"
if plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null); then
  compgen -G "$plugins/platforms/libqwayland-*.so" >/dev/null ||
    skip "Qt's Wayland platform plugin is not installed (qt6-wayland)"
fi
$seat && { command -v Xvfb >/dev/null || skip "Xvfb is not installed"; }

# The compositor's socket lives in a runtime folder of its own.
runtime=$(mktemp -d)
chmod 0700 "$runtime"
socket="vellumix-test-$$"
log="$runtime/weston.log"
weston=
xvfb=
cleanup() {
  # The compositor first: it would complain about a display gone under it.
  if [ -n "$weston" ]; then
    kill "$weston" 2>/dev/null
    wait "$weston" 2>/dev/null
  fi
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$runtime"
}
trap cleanup EXIT

backend=(--backend=headless-backend.so --width=1280 --height=1024)
if $seat; then
  # The X screen is wider than weston's window, so the pointer (in the
  # screen's middle) starts outside every client.
  Xvfb -displayfd 5 -screen 0 2600x1100x24 -nolisten tcp \
    5>"$runtime/display" 2>"$runtime/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    sleep 0.05
  done
  export DISPLAY=":$(head -n 1 "$runtime/display")"
  backend=(--backend=x11-backend.so --width=1280 --height=1024)
fi
# No idle time: the desktop shell would lock the screen after a while.
XDG_RUNTIME_DIR="$runtime" weston "${backend[@]}" --socket="$socket" \
  --idle-time=0 --no-config --log="$log" >>"$log" 2>&1 &
weston=$!
for _ in $(seq 200); do
  [ -S "$runtime/$socket" ] && break
  kill -0 "$weston" 2>/dev/null || break
  sleep 0.05
done
if [ ! -S "$runtime/$socket" ]; then
  echo "weston did not start:" >&2
  cat "$log" >&2
  exit 1
fi
# As a path: the tests give themselves a runtime folder of their own.
unset DISPLAY
WAYLAND_DISPLAY="$runtime/$socket" QT_QPA_PLATFORM=wayland "$@"
