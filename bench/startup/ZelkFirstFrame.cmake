# zelk_add_first_frame_variant(<name> <libraries>... [SOURCES files...]): an executable built
# from SOURCES and the libraries, linked with the first-frame hook, so that it reports its first
# painted frame to the start-up benchmark and ends at once.
# zelk_add_first_frame_variant_of(<target> <name>): the same for an executable that exists
# already, from its own sources, libraries, include folders, definitions and options.
include_guard(GLOBAL)
set(ZELK_FIRST_FRAME_DIR ${CMAKE_CURRENT_LIST_DIR})

function(zelk_first_frame_hook)
  if(NOT TARGET zelk_first_frame_hook)
    add_library(zelk_first_frame_hook OBJECT ${ZELK_FIRST_FRAME_DIR}/first_frame_hook.cpp)
  endif()
endfunction()

function(zelk_add_first_frame_variant name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES")
  zelk_first_frame_hook()
  add_executable(${name} ${arg_SOURCES})
  # The hook's object goes into the link itself, so it wins over the back end's weak default.
  target_link_libraries(${name} PRIVATE zelk_first_frame_hook ${arg_UNPARSED_ARGUMENTS})
endfunction()

function(zelk_add_first_frame_variant_of target name)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(absolute)
  foreach(s IN LISTS sources)
    if(IS_ABSOLUTE "${s}" OR s MATCHES "^\\$<")
      list(APPEND absolute "${s}")
    else()
      list(APPEND absolute "${dir}/${s}")
    endif()
  endforeach()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(NOT libraries)
    set(libraries)
  endif()
  zelk_add_first_frame_variant(${name} ${libraries} SOURCES ${absolute})
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
    get_target_property(value ${target} ${property})
    if(value)
      set_property(TARGET ${name} APPEND PROPERTY ${property} ${value})
    endif()
  endforeach()
endfunction()
