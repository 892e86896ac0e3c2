# cmake -DPROGRAM=<executable> -DMODULE=<print module> -DREADELF=<readelf> -P print_module.cmake
# The program starts without Qt's print support, and its print module finds in it everything it
# calls: the module preloaded with every symbol bound at once, the program still says its version.
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT dynamic MATCHES "NEEDED")
  message(FATAL_ERROR "${READELF} could not read ${PROGRAM}")
endif()
if(dynamic MATCHES "libQt6PrintSupport")
  message(FATAL_ERROR "${PROGRAM} loads Qt's print support at every start")
endif()
# A sanitizer build's runtime must come first; the module preloaded comes before it.
set(asan "$ENV{ASAN_OPTIONS}")
string(APPEND asan ":verify_asan_link_order=0")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_BIND_NOW=1 LD_PRELOAD=${MODULE} "ASAN_OPTIONS=${asan}" ${PROGRAM} --version
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "^ZELKMAP ")
  message(FATAL_ERROR "${MODULE} cannot be loaded into ${PROGRAM} (${status}): ${err}")
endif()
