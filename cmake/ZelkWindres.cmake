# zelk_compile_rc(<output.res> <input.rc> [DEPENDS files...] [DEFINES names...]
#                 [INCLUDE_DIRS dirs...]): compiles a resource script into a Win32 .res with
# windres at build time. Files the script names (bitmaps, icons, headers) are looked up
# beside it, then in INCLUDE_DIRS.
find_program(ZELK_WINDRES x86_64-w64-mingw32-windres REQUIRED)

function(zelk_compile_rc output input)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPENDS;DEFINES;INCLUDE_DIRS")
  get_filename_component(input ${input} ABSOLUTE)
  get_filename_component(dir ${input} DIRECTORY)
  set(defines -DRC_INVOKED)
  foreach(d IN LISTS arg_DEFINES)
    list(APPEND defines -D${d})
  endforeach()
  set(includes --include-dir=${dir})
  foreach(i IN LISTS arg_INCLUDE_DIRS)
    list(APPEND includes --include-dir=${i})
  endforeach()
  # windres wants the cross compiler as its preprocessor; the host's cpp does the same job.
  add_custom_command(OUTPUT ${output}
    COMMAND ${ZELK_WINDRES} --preprocessor=cpp -c 1252 ${defines} ${includes}
            -O res -i ${input} -o ${output}
    DEPENDS ${input} ${arg_DEPENDS}
    WORKING_DIRECTORY ${dir}
    COMMENT "Compiling resources ${input}"
    VERBATIM)
endfunction()
