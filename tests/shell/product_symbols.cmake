# cmake -DPROGRAM=<executable> -DNM=<nm> -DLIST=<names file> -P product_symbols.cmake
# Fails when the executable carries a symbol of a known test or benchmark seam, or any global
# symbol that the list of what the program may export or reach from the platform layer does
# not name: a new seam fails here even under a name never seen. With -DWRITE=ON it writes the
# list from the executable instead, for a new call of the program or the layer.
execute_process(COMMAND ${NM} -C --defined-only ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()
string(LENGTH "${symbols}" length)
if(length LESS 1000)
  message(FATAL_ERROR "${PROGRAM}: too few symbols read to judge")
endif()

set(seams
  "zelk::user::testing::"   # platform/user/testing.h
  "unloadAllIcons"          # platform/user/testing.h
  "liveObjectCount"         # platform/gdi/objects_testing.h
  "liveProcInstances"       # platform/kernel/testing.h
  "controlWidget"           # platform/qt/testing.h
  "forgetPrinterChoice"     # platform/qt/testing.h
  "HeldClipboard"           # platform/qt/testing.h
  "allowWideRegisters"      # platform/gdi/wide_testing.h
  "__wrap_" "__real_"       # the linker's wrapping, tests' and benchmarks' alone
  "zelk_first_frame"        # bench/startup
  "benchmark::" "testing::" "QTest")
set(found)
foreach(seam IN LISTS seams)
  string(FIND "${symbols}" "${seam}" at)
  if(NOT at EQUAL -1)
    list(APPEND found "${seam}")
  endif()
endforeach()
if(found)
  # on a line of its own, which CMake does not rewrap as it does an error's text
  message(NOTICE "${PROGRAM} carries test or benchmark symbols: ${found}")
  message(FATAL_ERROR "test or benchmark symbols found")
endif()

# The global symbols the executable defines (code, data, read-only data), each by its name alone:
# an overload or a changed signature is the same name.
string(REPLACE ";" "\\;" symbols "${symbols}")
string(REPLACE "\n" ";" lines "${symbols}")
set(names)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ [TDBR] (.+)$")
    string(REGEX REPLACE "\\(.*$" "" name "${CMAKE_MATCH_1}")
    # what a sanitizer build adds of its own (its options, a global's guard) is no name of ours
    if(NOT name MATCHES "^__(odr_|local_)?(asan|ubsan|lsan|sanitizer)")
      list(APPEND names "${name}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)

if(WRITE)
  string(REPLACE ";" "\n" text "${names}")
  file(WRITE ${LIST} "${text}\n")
  list(LENGTH names count)
  message(STATUS "${LIST}: ${count} names written")
  return()
endif()

file(STRINGS ${LIST} allowed)
set(unknown)
foreach(name IN LISTS names)
  list(FIND allowed "${name}" at)
  if(at EQUAL -1)
    list(APPEND unknown "${name}")
  endif()
endforeach()
if(unknown)
  string(REPLACE ";" "\n  " shown "${unknown}")
  message(NOTICE "${PROGRAM} exports names not on ${LIST}:\n  ${shown}\n"
    "A test or benchmark seam belongs in a test-only library; a new call of the program or the layer goes on "
    "the list (cmake --build <build> --target program_symbols writes it from the program).")
  message(FATAL_ERROR "names not on the list of the program's symbols")
endif()
