# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the install tests.
#   run_and_quit <executable> <empty folder for its home>
# Starts the program offscreen in a home of its own with one album, waits
# until its library is loaded, tells it to quit with SIGTERM and fails
# unless it ends with code 0 after saving its album cache.
run_and_quit() {
  local executable=$1 home=$2 program status=0
  (
    export HOME=$home XDG_CONFIG_HOME=$home/config
    export XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data
    export QT_QPA_PLATFORM=offscreen
    mkdir -p "$XDG_CONFIG_HOME/Orskelt" "$XDG_CACHE_HOME" \
      "$HOME/music/Artist - Album"
    : >"$HOME/music/Artist - Album/01 - Track.wav"
    printf '[General]\nVersion=117\n\n[Formats]\n0=*.wav\n\n[Paths]\n0=%s\n' \
      "$HOME/music" >"$XDG_CONFIG_HOME/Orskelt/vellumix.conf"
    "$executable" &
    program=$!
    # The track index is written once the scan has filled the library.
    for _ in $(seq 100); do
      [ -s "$XDG_CACHE_HOME/vellumix/vellumix.001" ] && break
      kill -0 "$program" 2>/dev/null || break
      sleep 0.1
    done
    if [ ! -s "$XDG_CACHE_HOME/vellumix/vellumix.001" ]; then
      kill -KILL "$program" 2>/dev/null
      echo "FAIL: $executable never loaded its library" >&2
      exit 1
    fi
    kill -TERM "$program"
    wait "$program" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "FAIL: $executable ended with code $status when told to quit" >&2
      exit 1
    fi
    if ! grep -q 'Artist - Album' "$XDG_CACHE_HOME/vellumix/vellumix.002"; then
      echo "FAIL: $executable ended without saving its album cache" >&2
      exit 1
    fi
  )
}
