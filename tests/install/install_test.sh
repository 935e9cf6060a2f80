#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop reads
# of it: the launcher entry, the software-centre description, the icons at
# their sizes, and that the installed program starts and ends by itself
# with code 0 when told to quit.
#   install_test.sh <build folder> <application id>
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "no desktop entry $desktop"
[ -f "$metainfo" ] || fail "no metainfo file $metainfo"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
grep -qx 'Exec=vellumix' "$desktop" || fail "the entry does not start vellumix"
grep -qx "Icon=$id" "$desktop" || fail "the entry does not name the icon $id"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
  fail "appstreamcli: $report"
if grep -E '^(E|W):' <<<"$report"; then fail "appstreamcli: $report"; fi
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  fail "the metainfo does not name the licence GPL-3.0-or-later"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"

grep -q '^\.TH VELLUMIX 1 ' "$prefix/share/man/man1/vellumix.1" 2>/dev/null ||
  fail "no manual page"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
  od -An -tu1 -j16 -N8 "$1" |
    awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4,
                           $5*16777216+$6*65536+$7*256+$8 }'
}
icons=$prefix/share/icons/hicolor
grep -q '<svg' "$icons/scalable/apps/$id.svg" || fail "no scalable icon"
for size in 48 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no $size pixel icon"
  [ "$(png_size "$png")" = "${size}x${size}" ] ||
    fail "$png is $(png_size "$png"), not ${size}x${size}"
done

# shellcheck source=run_and_quit.sh
source "$(dirname "$0")/run_and_quit.sh"
run_and_quit "$prefix/bin/vellumix" "$work/home"
echo "install checks passed"
