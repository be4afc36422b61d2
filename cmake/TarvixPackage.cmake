# The Debian package, made by CPack from the install rules above: what `cmake --install` lays
# out is exactly what the package holds, so there is one list of shipped files, not two.
# dpkg-shlibdeps computes the library dependencies from the installed binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Tarvix developers <dev@tarvix.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility for USB gaming peripherals")
# CPack puts the summary first and indents this body itself; an empty line becomes " .".
set(CPACK_PACKAGE_DESCRIPTION
"Sets up one family of USB gaming peripherals: a keyboard and a mouse (over
their cable or a 2.4 GHz receiver), a lighted mousepad and a headset. Key
and button assignments, macros, lighting effects, DPI stages and report
rate, kept in named profiles per device.

A udev rule gives the user at the seat access to the devices, so the program
needs no root rights. The package also holds tarvix-vdev, an emulator of the
devices for trying the program without them.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so invisible to shlibdeps: Qt's X11 platform plugin, and the session bus
# the single-instance rule and the messages between programs live on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, dbus-user-session | dbus-x11")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tarvix.org/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
