# A Debian package of the installed files (cmake/Install.cmake), made with
# `cpack -G DEB` in the build folder: build/vyn_VERSION_ARCH.deb. Its
# dependencies are read from the libraries the programs link
# (dpkg-shlibdeps), plus what SDL opens while running: an OpenGL driver,
# through libGL (a window) or libEGL (no display).

set(VYN_PACKAGE_MAINTAINER "vyn developers <vyn@example.org>"
    CACHE STRING "the Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME vyn)
set(CPACK_PACKAGE_CONTACT "${VYN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time demo player and the tools around its node-graph shows")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "vyn-player plays a show of node-graph documents in step with its music, fullscreen.\n"
       "vyn checks documents, prints their generated shaders, renders pictures and captures\n"
       "the show into frames or a video; vyn live plays it and reloads what is saved.\n"
       "An example show comes with it.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, ffmpeg")
include(CPack)
