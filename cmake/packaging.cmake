# `make package`: a Debian package whose dependencies come from the libraries actually linked
# (dpkg-shlibdeps: libgio-2.0 for the desktops' GSettings keys brings in libglib2.0-0), plus what is
# only loaded at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME solnea)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese calendars laid over photos")
# Lines within 80 columns, as Debian's control files want them.
set(CPACK_PACKAGE_DESCRIPTION "Solnea makes picture calendars: pick a photo through a thumbnail browser,
pick a year and a month, preview the Japanese calendar laid over the photo,
print it or make it the desktop wallpaper. The calendars and the old
calendar (rokuyo, solar terms) are also on the command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Solnea developers <solnea@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/solnea/solnea")
# Qt loads at run time what no linked library names: its platform plugins (xcb and Wayland for the
# window, offscreen for the commands), the image plugins (WebP, TIFF), its own translations for
# the dialogs; and the calendars need a Japanese font. libical is linked by solnea-events.so,
# which solnea loads itself; named here so the package never goes without it. libgs-common holds
# the colour profiles a print shop's PDF names (print --print-shop).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, qt6-image-formats-plugins, qt6-translations-l10n, fonts-noto-cjk | fonts-ipafont-gothic, libical3, libgs-common")
# No maintainer scripts: the private libraries need no ldconfig (cmake/installdirs.cmake).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
