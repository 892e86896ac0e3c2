# What `cmake --install` adds beside the program so that it shows in a desktop's application
# menu and opens its track files: the desktop entry, the track file's MIME type, and the icon
# as a 32 by 32 PNG made from res/ZELKMAP.ico at build time.
# Included once, from the program's folder; the program binary has its own install rule there.
include_guard(GLOBAL)
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS Gui)
set(zelk_install_source ${CMAKE_CURRENT_LIST_DIR}/..)

# The desktop icon is made by a build tool, tools/icon-png, not part of the program; it reads
# the .ico through QtGui's image plugins alone, so no display is needed at build time.
add_executable(zelk_ico_to_png
  ${zelk_install_source}/tools/icon-png/ico_to_png.cpp
  ${zelk_install_source}/tools/icon-png/icon_png.cpp)
target_include_directories(zelk_ico_to_png PRIVATE ${zelk_install_source})
target_link_libraries(zelk_ico_to_png PRIVATE Qt6::Gui)

set(ZELK_ICON_PNG ${CMAKE_BINARY_DIR}/res/icon-png/zelkmap.png)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/res/icon-png)
add_custom_command(OUTPUT ${ZELK_ICON_PNG}
  COMMAND zelk_ico_to_png ${zelk_install_source}/res/ZELKMAP.ico ${ZELK_ICON_PNG}
  DEPENDS zelk_ico_to_png ${zelk_install_source}/res/ZELKMAP.ico
  COMMENT "Making the desktop icon zelkmap.png"
  VERBATIM)
add_custom_target(zelk_icon_png ALL DEPENDS ${ZELK_ICON_PNG})

install(FILES ${zelk_install_source}/res/zelkmap.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The track file's type, so a file manager opens a .trk with ZELKMAP (the entry's MimeType).
install(FILES ${zelk_install_source}/res/zelkmap-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME zelkmap.xml)
install(FILES ${ZELK_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
