# The Debian package of the program: `cpack` in a build folder makes nimbrel_<version>_<arch>.deb
# in its package/ folder. Only the program and what a desktop needs to start it are installed; the
# tests, tools and benchmarks never are.
include(GNUInstallDirs)

install(TARGETS nimbrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/desktop/nimbrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/nimbrel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# PAM reads its services from /etc whatever the prefix; a conffile, so an administrator's edits
# (another distribution's stacks) survive upgrades.
install(FILES resources/pam/nimbrel DESTINATION /etc/pam.d)

set(NIMBREL_MAINTAINER "Nimbrel maintainers <maintainers@plovek.com>" CACHE STRING
    "The Maintainer field of the Debian package")

# Debian's documents, compressed as its policy asks (no name or time in the header, so the same
# sources give the same package).
set(package_docs ${CMAKE_BINARY_DIR}/package-docs)
configure_file(resources/desktop/changelog.in ${package_docs}/changelog @ONLY)
configure_file(resources/desktop/nimbrel.1 ${package_docs}/nimbrel.1 COPYONLY)
foreach(doc changelog nimbrel.1)
    execute_process(COMMAND gzip -9nc ${doc} WORKING_DIRECTORY ${package_docs}
        OUTPUT_FILE ${package_docs}/${doc}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES resources/desktop/copyright ${package_docs}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${package_docs}/nimbrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
file(WRITE ${package_docs}/conffiles "/etc/pam.d/nimbrel\n")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nimbrel)
set(CPACK_PACKAGE_VENDOR Nimbrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${NIMBREL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hides windows on shortcuts and locks chosen ones")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Nimbrel takes other applications' windows out of sight on global shortcuts
and on events (idle time, a hot corner, a screen lock, screen sharing),
brings them back when the shortcut is held, and keeps chosen windows locked
until the account's password is given. It runs on X11 desktops.")
# The libraries it links, found by dpkg-shlibdeps; Qt's X11 platform plugin and the PAM stacks
# that its service includes are loaded at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libpam-runtime")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${package_docs}/conffiles)
include(CPack)
