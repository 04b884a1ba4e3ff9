# ambient_library(NAME SOURCES... [DEPS ...] [PKG ...])
#   A static library for one source folder. Headers are included as "folder/Type.h" from the
#   repository root. DEPS are other ambient_* targets or imported targets.
function(ambient_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# ambient_test(NAME SOURCES... [DEPS ...])
#   A GoogleTest executable registered with CTest (one CTest entry per test case).
function(ambient_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    AMBIENT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    AMBIENT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # NO_PRETTY_VALUES: a parameter is no part of a test's name (unprintable ones show as bytes that
  # change from build to build); name instances with a generator instead.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${A_LABELS}")
endfunction()
