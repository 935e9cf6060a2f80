#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and checks it: its
# fields, that its dependencies (found by dpkg-shlibdeps) resolve on this
# system, its files, its copyright and changelog, that lintian finds no
# fault, and that the program it installs starts and quits.
#   deb_test.sh <build folder> <application id>
set -euo pipefail
build=$(realpath "$1")
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack failed"
debs=("$work"/out/vellumix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb made"
deb=${debs[0]}
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vellumix ] || fail "package name $(field Package)"
depends=$(field Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libglib2.0-0 libc6 \
               qt6-qpa-plugins; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/vellumix "./usr/share/applications/$id.desktop" \
            "./usr/share/metainfo/$id.metainfo.xml" \
            "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
            "./usr/share/icons/hicolor/256x256/apps/$id.png" \
            ./usr/share/man/man1/vellumix.1.gz; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
# Only what the program installs: nothing of the tests or the benchmarks.
if grep -v -E ' \./usr/(bin/vellumix|share/(applications|metainfo|icons|vellumix|doc/vellumix|lintian/overrides/vellumix|man/man1/vellumix\.1\.gz)(/|$))|/$' \
     <<<"$contents"; then
  fail "the package holds files it should not"
fi
# Debian's licence statement and changelog, as lintian asks for them.
dpkg-deb --extract "$deb" "$work/root"
doc=$work/root/usr/share/doc/vellumix
copyright=$doc/copyright
[ -f "$copyright" ] || fail "the package lacks /usr/share/doc/vellumix/copyright"
head -1 "$copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable (DEP-5)"
grep -qx 'License: GPL-3+' "$copyright" || fail "the copyright names no GPL-3+"
grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
  fail "the copyright does not point to the GPL's text on the system"
changelog=$doc/changelog.Debian.gz
[ -f "$changelog" ] || fail "the package lacks $changelog"
# gzip -9n: the header's flags name no file and its time is zero.
[ "$(od -An -tu1 -j3 -N5 "$changelog" | tr -s ' ')" = " 0 0 0 0 0" ] ||
  fail "the changelog is not compressed with gzip -n"
[ "$(gzip -dc "$changelog" | gzip -9n | cmp - "$changelog" && echo same)" = same ] ||
  fail "the changelog is not compressed with gzip -9"
first=$(gzip -dc "$changelog" | head -1)
[ "$first" = "vellumix ($(field Version)) unstable; urgency=medium" ] ||
  fail "the changelog's entry '$first' is not of version $(field Version)"
command -v lintian >/dev/null || fail "no lintian (tools/setup.sh installs it)"
lintian_log=$work/lintian.log
lintian "$deb" >"$lintian_log" 2>&1 || true
if grep -E '^[EW]:|copyright|changelog' "$lintian_log"; then
  fail "lintian: $(cat "$lintian_log")"
fi

# apt resolves every dependency without installing anything.
apt-get install --simulate -q "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt cannot install the package: $(cat "$work/apt.log")"
grep -q '^Conf vellumix ' "$work/apt.log" ||
  fail "apt would not configure vellumix: $(cat "$work/apt.log")"
# shellcheck source=run_and_quit.sh
source "$(dirname "$0")/run_and_quit.sh"
run_and_quit "$work/root/usr/bin/vellumix" "$work/home"
echo "package checks passed"
