# The Debian package that `bash scripts/package.sh` makes with CPack: the program and what
# ZelkInstall puts beside it, the AppStream metainfo, a manual page, and the copyright and
# changelog files Debian asks of every package; its dependencies come from dpkg-shlibdeps.
include_guard(GLOBAL)
include(GNUInstallDirs)
set(zelk_package_source ${CMAKE_CURRENT_LIST_DIR}/../res/package)
set(zelk_package_build ${CMAKE_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${zelk_package_build})

install(FILES ${zelk_package_source}/zelkmap.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${zelk_package_source}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelkmap)

# Compressed as Debian wants them: the most, and without a name or a time in the header.
find_program(ZELK_GZIP gzip REQUIRED)
foreach(pair "zelkmap.1|zelkmap.1.gz" "changelog|changelog.gz")
  string(REPLACE "|" ";" pair ${pair})
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${zelk_package_build}/${to}
    COMMAND ${ZELK_GZIP} -9n -c ${zelk_package_source}/${from} > ${zelk_package_build}/${to}
    DEPENDS ${zelk_package_source}/${from} VERBATIM)
  list(APPEND zelk_package_gz ${zelk_package_build}/${to})
endforeach()
add_custom_target(zelk_package_docs ALL DEPENDS ${zelk_package_gz})
install(FILES ${zelk_package_build}/zelkmap.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# `man ZELKMAP` as well, for the command's other name.
file(CREATE_LINK zelkmap.1.gz ${zelk_package_build}/ZELKMAP.1.gz SYMBOLIC)
install(FILES ${zelk_package_build}/ZELKMAP.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${zelk_package_build}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelkmap)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelkmap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZELKMAP developers <zelkmap@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plot a tropical storm's track on a North Atlantic map")
set(CPACK_PACKAGE_DESCRIPTION "ZELKMAP plots the track of a tropical storm on a fixed map of the western
North Atlantic, the Gulf of Mexico and the Caribbean. Position reports are
typed into a data dialog or read from the program's own track files and from
the National Hurricane Center's HURDAT2 archives and ATCF b-decks. The map
prints, or saves as a PNG picture; the help is built in.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
