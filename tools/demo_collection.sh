#!/usr/bin/env bash
# Makes a small demo collection and names it as the music folder, but only
# when no music folder is configured. Existing settings are never changed.
set -euo pipefail

config_home=${XDG_CONFIG_HOME:-$HOME/.config}
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
settings="$config_home/Orskelt/vellumix.conf"
demo="$data_home/vellumix-demo"

if [ -f "$settings" ] && grep -q '^\[Paths\]' "$settings"; then
  exit 0
fi

album() {  # folder, track names...
  local folder="$demo/$1"
  shift
  mkdir -p "$folder"
  for track in "$@"; do
    [ -e "$folder/$track" ] || : >"$folder/$track"
  done
}

# Album folders that carry the artist, as the default naming scheme expects.
album "Nirvana - 1991 - Nevermind" "01 - Smells Like Teen Spirit.mp3" \
  "02 - In Bloom.mp3" "03 - Come as You Are.mp3"
album "Nirvana - 1993 - In Utero" "01 - Serve the Servants.mp3" \
  "02 - Scentless Apprentice.mp3"
album "The Beatles - 1969 - Abbey Road" "01 - Come Together.flac" \
  "02 - Something.flac"
album "Miles Davis - 1959 - Kind of Blue" "01 - So What.mp3" \
  "02 - Freddie Freeloader.mp3"
album "# Various/Jazz Classics" "01 - Take Five.mp3" "02 - Blue in Green.mp3"

mkdir -p "$(dirname "$settings")"
if [ -f "$settings" ]; then
  cp "$settings" "$settings.before-demo"
fi
has_group() { [ -f "$settings" ] && grep -q "^\[$1\]" "$settings"; }
{
  if [ -f "$settings" ]; then cat "$settings"; echo; fi
  has_group Formats || printf '[Formats]\n0=*.mp3\n1=*.flac\n\n'
  printf '[Paths]\n0=%s\n\n' "$demo"
  has_group Special || printf '[Special]\n0=# Various\n'
} >"$settings.new"
mv "$settings.new" "$settings"
echo "Demo collection made in $demo"
