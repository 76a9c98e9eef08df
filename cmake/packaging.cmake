# `make package`: a Debian package whose dependencies come from the libraries actually linked
# (dpkg-shlibdeps), plus what is only loaded at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME solnea)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese calendars laid over photos")
set(CPACK_PACKAGE_DESCRIPTION "Solnea makes picture calendars: pick a photo through a thumbnail \
browser, pick a year and a month, preview the Japanese calendar laid over the photo, print it or \
make it the wallpaper. The calendars are also on the command line (solnea cal, holidays, table).")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Solnea developers <solnea@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugins (xcb for the window, offscreen for the commands) and the image
# plugins at run time, and the calendars need a Japanese font: no linked library names them.
# libical is linked by solnea-events.so, which solnea loads itself; named here so the package
# never goes without it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic | fonts-japanese-gothic, libical3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
include(CPack)
