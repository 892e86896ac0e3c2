# What `cmake --install` adds beside the program so that it shows in a desktop's application
# menu and opens its track files: the desktop entry, the track file's MIME type, and the icons.
# Included once, from the program's folder; the program binary has its own install rule there.
include_guard(GLOBAL)
include(GNUInstallDirs)
set(zelk_install_source ${CMAKE_CURRENT_LIST_DIR}/..)

# The desktop's icons: res/zelkmap.svg for any size, and PNGs rendered from it at build time by
# librsvg's rsvg-convert (the renderer of GNOME's own SVG icons) for the sizes a desktop asks of
# the hicolor theme, so the one source cannot drift from committed copies.
find_program(ZELK_RSVG_CONVERT rsvg-convert REQUIRED)
set(ZELK_ICON_SVG ${zelk_install_source}/res/zelkmap.svg)
set(ZELK_ICON_SIZES 16 24 32 48 64 128 256)
set(ZELK_ICON_PNGS)
foreach(size IN LISTS ZELK_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/res/icons/${size}x${size}/zelkmap.png)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/res/icons/${size}x${size})
  add_custom_command(OUTPUT ${png}
    COMMAND ${ZELK_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${ZELK_ICON_SVG}
    DEPENDS ${ZELK_ICON_SVG}
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND ZELK_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(zelk_icon_png ALL DEPENDS ${ZELK_ICON_PNGS})
install(FILES ${ZELK_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${zelk_install_source}/res/zelkmap.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The track file's type, so a file manager opens a .trk with ZELKMAP (the entry's MimeType).
install(FILES ${zelk_install_source}/res/zelkmap-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME zelkmap.xml)
