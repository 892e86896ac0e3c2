# zelk_add_test(<source> <libraries>...): one GoogleTest executable per test file, named after
# its path below tests/ (tests/track/test_parse.cpp -> track_test_parse), run by CTest.
find_package(GTest REQUIRED)

set(ZELK_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${ZELK_TEST_RUNTIME_DIR})
file(CHMOD ${ZELK_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

function(zelk_add_test source)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  string(REGEX REPLACE "\\.cpp$" "" name ${rel})
  string(REPLACE "/" "_" name ${name})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  # What only tests may look into, the Qt back end's for tests of it; archives, so a test that does
  # not use them gets nothing of them.
  set(testing zelk_user_testing zelk_gdi_objects_testing zelk_kernel_testing)
  if("zelk_qt" IN_LIST ARGN OR "zelk_qt_print" IN_LIST ARGN)
    list(APPEND testing zelk_qt_testing)
  endif()
  if("zelk_qt_print" IN_LIST ARGN)
    list(APPEND testing zelk_qt_print_testing)
  endif()
  foreach(library IN LISTS testing)
    if(TARGET ${library})
      target_link_libraries(${name} PRIVATE ${library})
    endif()
  endforeach()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  # Tests that open windows use Qt's offscreen platform: no display is needed. Each keeps its
  # settings and its kept state in folders of its own, never in the user's.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${ZELK_TEST_RUNTIME_DIR};XDG_CONFIG_HOME=${ZELK_TEST_RUNTIME_DIR}/${name}/config;XDG_STATE_HOME=${ZELK_TEST_RUNTIME_DIR}/${name}/state;ZELK_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
