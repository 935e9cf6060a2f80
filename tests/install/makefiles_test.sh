#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds with CMake's default generator (Unix Makefiles), which unlike Ninja
# makes no folder for a command's output. Without --program it builds only
# what custom commands write (the translations), which is quick; with
# --program it also builds the program, installs it as distributions do
# (DESTDIR and --prefix /usr) and checks the installed files.
#   makefiles_test.sh <source folder> <application id> [--program [build folder]]
set -euo pipefail
source=$(realpath "$1")
id=$2
program=false
[ "${3:-}" = --program ] && program=true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=${4:-$work/build}
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$source" -B "$build" -G "Unix Makefiles" -DBUILD_TESTING=OFF \
  >"$work/configure.log" 2>&1 || fail "configure: $(cat "$work/configure.log")"
targets=(vellumix_translation_template vellumix_translations)
$program && targets+=(vellumix)
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}" \
  >"$work/build.log" 2>&1 || fail "build: $(tail -20 "$work/build.log")"
[ -s "$build/translations/vellumix.ts" ] || fail "no translation template"
if ! $program; then
  echo "Makefiles build checks passed"
  exit 0
fi

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  fail "install: $(cat "$work/install.log")"
for path in usr/bin/vellumix "usr/share/applications/$id.desktop" \
            "usr/share/metainfo/$id.metainfo.xml" \
            "usr/share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -f "$root/$path" ] || fail "DESTDIR install lacks /$path"
done
[ -x "$root/usr/bin/vellumix" ] || fail "/usr/bin/vellumix is not executable"
for ts in "$source"/translations/vellumix_*.ts; do
  [ -f "$ts" ] || continue
  qm=usr/share/vellumix/translations/$(basename "${ts%.ts}").qm
  [ -s "$root/$qm" ] || fail "DESTDIR install lacks /$qm"
done
# Nothing may land outside DESTDIR's /usr.
stray=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$stray" ] || fail "installed outside /usr: $stray"
echo "Makefiles build and DESTDIR install checks passed"
