# The tests of the Windows build, run under wine: the board tests, the
# platform layer's own, and the engine's start-up, a two-thread search and
# pipe polling through a Windows-side driver; a host-side script drives the
# engine through a host pipe, as Linux xboard does. GoogleTest is built from
# Debian's source package with the cross compiler.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)
set(VARKEL_TEST_TIMEOUT 120 CACHE STRING "Seconds a test may take")

file(GLOB board_test_sources CONFIGURE_DEPENDS tests/board/*.cpp)
add_executable(board_tests ${board_test_sources})
target_include_directories(board_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(board_tests PRIVATE VARKEL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
target_link_libraries(board_tests PRIVATE varkel_board gtest_main)

file(GLOB windows_test_sources CONFIGURE_DEPENDS tests/platform/windows/*.cpp)
add_executable(windows_tests ${windows_test_sources})
target_include_directories(windows_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(windows_tests PRIVATE VARKEL_EXE="$<TARGET_FILE_NAME:varkel>")
target_link_libraries(windows_tests PRIVATE varkel_engine gtest_main)
add_dependencies(windows_tests varkel)

foreach(program board_tests windows_tests)
  gtest_discover_tests(${program} DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS windows TIMEOUT ${VARKEL_TEST_TIMEOUT})
endforeach()

add_test(NAME WindowsHostPipe.SearchesSeeInputAndItsEnd
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/platform/windows/host_pipe_test.sh
    ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:varkel>)
set_tests_properties(WindowsHostPipe.SearchesSeeInputAndItsEnd PROPERTIES
  LABELS windows TIMEOUT ${VARKEL_TEST_TIMEOUT})
