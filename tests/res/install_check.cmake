# `cmake --install` into a fresh folder: the program, its desktop entry with the file it opens,
# and the track file's MIME type, which the desktop's own tool takes in without a complaint.
# Run with -DBUILD_DIR=... -DPREFIX=... [-DUPDATE_MIME=path-to-update-mime-database].
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/ZELKMAP share/applications/zelkmap.desktop share/mime/packages/zelkmap.xml
          share/icons/hicolor/32x32/apps/zelkmap.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ ${PREFIX}/share/applications/zelkmap.desktop entry)
if(NOT entry MATCHES "\nExec=ZELKMAP %f\n" OR NOT entry MATCHES "\nMimeType=application/x-zelkmap-track;text/x-hurdat2;text/x-atcf-bdeck;\n")
  message(FATAL_ERROR "the desktop entry does not pass a track file: ${entry}")
endif()
if(UPDATE_MIME)
  # with the folder on the search path, so the tool has nothing to say but what is wrong
  execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${PREFIX}/share ${UPDATE_MIME} ${PREFIX}/share/mime
    RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "update-mime-database: ${rc} ${err}")
  endif()
  file(READ ${PREFIX}/share/mime/globs2 globs)
  if(NOT globs MATCHES "application/x-zelkmap-track:\\*\\.trk")
    message(FATAL_ERROR "the type has no *.trk glob: ${globs}")
  endif()
  file(STRINGS ${PREFIX}/share/mime/magic magic REGEX "ZELKMAP track ")
  if(NOT magic)
    message(FATAL_ERROR "the type has no magic")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
