# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build folder (tools/make_deb.sh).
# Its library dependencies come from what the executable links
# (dpkg-shlibdeps); the platform plugins Qt loads at run time are named here.
set(CPACK_PACKAGE_NAME vellumix)
set(CPACK_PACKAGE_VENDOR Orskelt)
set(CPACK_PACKAGE_CONTACT "Orskelt <vellumix@orskelt.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.orskelt.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "browser and jukebox front-end for a music collection")
set(CPACK_PACKAGE_DESCRIPTION
  "Vellumix finds the album folders of a music collection kept as folders of
audio files, lists them by artist with their covers, and hands albums or
tracks to your own media player.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, qt6-wayland")
# Only the program goes into the package, not what tests or benchmarks add.
set(CPACK_DEB_COMPONENT_INSTALL OFF)
# The package's own revision: Debian names the changelog of a package
# made from an upstream release changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Debian's copyright and changelog go only into the package, not into a
# plain install.
set(CPACK_VELLUMIX_DEBIAN_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)
set(CPACK_VELLUMIX_DEBIAN_VERSION
  ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_VELLUMIX_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
configure_file(${CPACK_VELLUMIX_DEBIAN_DIR}/changelog.in
  ${CPACK_VELLUMIX_DEBIAN_CHANGELOG} @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_VELLUMIX_DEBIAN_DIR}/docs.cmake)
include(CPack)
