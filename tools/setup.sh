#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and testing Vellumix needs, when
# they are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

# clang and its runtime libraries build the fuzz targets and the
# ThreadSanitizer tests.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins
          libglib2.0-dev libgl-dev shared-mime-info clang libclang-rt-14-dev
          xvfb openbox x11-utils)
# The install and package tests check what they install with these, and
# make the .deb with dpkg's tools and lint it.
packages+=(desktop-file-utils appstream dpkg-dev lintian)
# The demo test plays the demo's tracks with sox.
packages+=(sox)
# The build writes the translation template with lupdate.
packages+=(qt6-l10n-tools)
# The window tests also run under Wayland, as clients of a weston of their
# own on Qt's Wayland platform plugin.
packages+=(weston qt6-wayland)
# Further packages a script needs for itself, named as arguments.
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
       grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "Missing packages: ${missing[*]}; run this script as root." >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q \
  --no-install-recommends "${missing[@]}"
