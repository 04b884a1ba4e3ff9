# ambient_links_scene(RESULT TARGET...)
#   RESULT is true when one of the targets is, or links through its public dependencies,
#   ambient_engine_scene: the sources of such a target nearly all include the registry headers.
function(ambient_links_scene result)
  set(found FALSE)
  set(queue ${ARGN})
  set(seen "")
  while(queue AND NOT found)
    list(POP_FRONT queue t)
    if(t STREQUAL "ambient_engine_scene")
      set(found TRUE)
    elseif(TARGET ${t} AND NOT t IN_LIST seen AND t MATCHES "^ambient_")
      list(APPEND seen ${t})
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
      if(links)
        list(APPEND queue ${links})
      endif()
    endif()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# ambient_precompile(TARGET SOURCE_COUNT HEADERS...)
#   Precompiles HEADERS for a target of six sources or more: the registry and GoogleTest headers
#   take about 2 s to parse in each source, their precompiled copy 6-10 s to make (and 100-160 MB
#   with debug information), so smaller targets would lose. -DAMBIENT_PCH=OFF builds without
#   them, to check that each file includes what it uses.
function(ambient_precompile target count)
  if(AMBIENT_PCH AND count GREATER_EQUAL 6)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# The component registry and the standard containers nearly every source above the scene layer uses.
set(AMBIENT_SCENE_PCH <functional> <memory> <string> <vector> "${CMAKE_SOURCE_DIR}/engine/scene/ComponentRegistry.h")

# ambient_link_registered_types(TARGET SOURCES...)
#   Keeps every registered type of a static library in the programs that link it. A type's .cpp
#   registers it at static initialisation, but the linker takes an object from an archive only
#   when something references it, and components made by name from scene files are referenced by
#   nothing. A generated source names each such type (see LinkRegisteredTypes.cmake) and the
#   library's consumers are told to keep that source's anchor symbol. The list is regenerated when
#   a source changes, so adding a component is its registration line alone.
function(ambient_link_registered_types target)
  set(anchor "ambientLink_${target}")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_registered_types.cpp")
  set(sources "")
  set(depends "")
  foreach(source IN LISTS ARGN)
    if(source MATCHES "\\.cpp$" AND NOT IS_ABSOLUTE "${source}")
      list(APPEND sources "${source}")
      list(APPEND depends "${CMAKE_CURRENT_SOURCE_DIR}/${source}")
    endif()
  endforeach()
  list(JOIN sources "|" sources_arg)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DANCHOR=${anchor}
            -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} "-DSOURCES=${sources_arg}"
            -P "${CMAKE_SOURCE_DIR}/cmake/LinkRegisteredTypes.cmake"
    DEPENDS ${depends} "${CMAKE_SOURCE_DIR}/cmake/LinkRegisteredTypes.cmake"
    COMMENT "Listing the registered types of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  set_source_files_properties("${output}" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_link_options(${target} INTERFACE "LINKER:--undefined=${anchor}")
endfunction()

# ambient_library(NAME SOURCES... [DEPS ...] [REGISTER FUNCTION])
#   A static library for one source folder. Headers are included as "folder/Type.h" from the
#   repository root. DEPS are other ambient_* targets or imported targets.
#   REGISTER names the module's `void ambient::FUNCTION()` that registers its types; the host
#   library calls every such function of the build (see ambient_write_module_registration).
function(ambient_library name)
  cmake_parse_arguments(A "" "REGISTER" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  ambient_link_registered_types(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  ambient_links_scene(scene ${A_DEPS})
  if(scene)
    list(LENGTH A_SOURCES count)
    ambient_precompile(${name} ${count} ${AMBIENT_SCENE_PCH})
  endif()
  if(A_REGISTER)
    set_property(GLOBAL APPEND PROPERTY AMBIENT_REGISTERED_MODULES ${name})
    set_property(GLOBAL APPEND PROPERTY AMBIENT_REGISTER_FUNCTIONS ${A_REGISTER})
  endif()
endfunction()

# ambient_write_module_registration(TARGET FILE)
#   Writes FILE, the definition of ambient::RegisterAllModules() calling the REGISTER function of
#   every module declared so far, in the order of the module list, and links TARGET to them.
function(ambient_write_module_registration target file)
  get_property(modules GLOBAL PROPERTY AMBIENT_REGISTERED_MODULES)
  get_property(functions GLOBAL PROPERTY AMBIENT_REGISTER_FUNCTIONS)
  set(declarations "")
  set(calls "")
  foreach(function IN LISTS functions)
    string(APPEND declarations "void ${function}();\n")
    string(APPEND calls "    ${function}();\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT [=[
// Generated by CMake from the modules' REGISTER functions; do not edit.
#include "app/capi/AmbientModules.h"

#include <mutex>

namespace ambient {

@declarations@
namespace {
void RegisterEveryModule() {
@calls@}
}  // namespace

void RegisterAllModules() {
    // Hosts may create runtimes from several threads at once: registration runs once, and the others
    // wait for it to finish.
    static std::once_flag once;
    std::call_once(once, RegisterEveryModule);
}

}  // namespace ambient
]=] @ONLY)
  target_sources(${target} PRIVATE ${file})
  target_link_libraries(${target} PUBLIC ${modules})
endfunction()

# ambient_test(NAME SOURCES... [DEPS ...])
#   A GoogleTest executable registered with CTest (one CTest entry per test case).
function(ambient_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET ambient_test_support)
    target_link_libraries(${name} PRIVATE ambient_test_support)
  endif()
  list(LENGTH A_SOURCES count)
  ambient_links_scene(scene ${A_DEPS})
  if(scene)
    ambient_precompile(${name} ${count} <gtest/gtest.h> ${AMBIENT_SCENE_PCH} "${CMAKE_SOURCE_DIR}/engine/scene/Runtime.h")
  else()
    ambient_precompile(${name} ${count} <gtest/gtest.h> <string> <vector>)
  endif()
  target_compile_definitions(${name} PRIVATE
    AMBIENT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    AMBIENT_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # NO_PRETTY_VALUES: a parameter is no part of a test's name (unprintable ones show as bytes that
  # change from build to build); name instances with a generator instead.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${A_LABELS}")
endfunction()
