# Included by the top level before any module when AMBIENT_BUILD_FUZZ is on: every library is built
# with coverage for libFuzzer and with ASan/UBSan, so a fault deep in a module stops the fuzzer.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "AMBIENT_BUILD_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++ "
                      "-DCMAKE_C_COMPILER=clang, or use the preset \"fuzz\"")
endif()
# clang 14's function-type check breaks the assembly of coroutine frames ("Cannot represent a
# difference across sections"), so it is left out. Line tables are all a fuzzer's stack trace
# needs, at a fraction of the disk of full debug information.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined -gline-tables-only)
add_link_options(-fsanitize=address,undefined)
# The smoke runs are CTest entries even when the unit tests are not built.
enable_testing()
