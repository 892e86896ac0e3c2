# cmake -DPROGRAM=<executable> -DNM=<nm> -P product_symbols.cmake: fails when the executable
# carries a symbol of a test or benchmark seam.
execute_process(COMMAND ${NM} -C ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${PROGRAM}")
endif()
set(seams
  "zelk::user::testing::"   # platform/user/testing.h
  "unloadAllIcons"          # platform/user/testing.h
  "liveObjectCount"         # platform/gdi/objects_testing.h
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
string(LENGTH "${symbols}" length)
if(length LESS 1000)
  message(FATAL_ERROR "${PROGRAM}: too few symbols read to judge")
endif()
