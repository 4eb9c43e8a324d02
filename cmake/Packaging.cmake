# `cpack -G DEB` in the build tree makes vireon_<version>_<arch>.deb from the install rules; the
# library dependencies are computed from the programs with dpkg-shlibdeps. The shared-mime-info,
# icon cache and desktop database triggers of Debian update their caches on installation.
set(CPACK_PACKAGE_NAME vireon)
set(CPACK_PACKAGE_VENDOR Kestova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "polar plot viewer for range-by-bearing files")
# Wrapped for the control file's extended description (lines under 80 columns).
set(CPACK_PACKAGE_DESCRIPTION
    "Vireon shows range files - the coverage of a receiver, a range for every
degree of bearing - as a polar plot: range rings, spokes and one closed
outline per file, with a legend, a listing of the raw values and a readout of
range and bearing under the mouse. vireon-render writes the same picture to a
PNG or SVG file for scripts.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kestova <vireon@kestova.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vireon.kestova.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a platform plugin, which no library links: the X11 and Wayland ones are here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# Qt's Wayland platform plugin: without it the window falls back to XWayland. The window is laid
# out for Tahoma, which fonts-wine has; without it the system font stands in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-wine")

include(CPack)
