# quenlith_module(<target> NAME <name> [LIBRARY <library>] [DEPS <targets>...]
#                 [TEST_DEPS <targets>...] [BATCH_PERCENT <percent>] [TEST_BATCH_PERCENT <percent>])
#
# A component (tessoran-sql, quenlith-core, a platform layer) is split into modules, one per
# directory, so that each builds and tests on its own. Called from a component's CMakeLists.txt:
#   - every *.cpp under src/<name>/ builds the static library <target>; a module with no sources
#     yet is an interface library, so dependents can name it from the start;
#   - with LIBRARY, the module's sources join that static library instead, which the component's
#     modules share, and <target> is an interface target that stands for it: modules whose files
#     are small and read the same heavy headers (the JSON library's above all) then compile in
#     shared batches instead of at least one per module. DEPS naming a module of the same library
#     are dropped (the library holds it); a component whose modules all share one library sets
#     QUENLITH_MODULE_LIBRARY, the default of LIBRARY;
#   - every *.cpp under tests/<name>/ builds one GoogleTest executable <target>_tests, run by ctest;
#   - headers are found from the component's include/ and src/;
#   - in a batched build (QUENLITH_UNITY) a library's sources and its test files compile in
#     batches of about equal weight, except the files cmake/UnityBuild.cmake names (a test file
#     keeps its helpers in a namespace named for the file, so that they never meet another file's
#     of the same name); BATCH_PERCENT weighs the module's sources as if they were that share of
#     their size (below 100: code that costs more to compile per byte; above: less), and
#     TEST_BATCH_PERCENT its test files; a component whose code costs more per byte than the SQL
#     library's sets QUENLITH_MODULE_BATCH_PERCENT, the default of both for its modules;
#   - nothing is precompiled: with batches this large, building a precompiled header costs about
#     as much as reading it saves or more (measured for the test framework's header, the tree's
#     and, in quenlith-core's batches, the JSON library's: 7 s to build, 11 s saved);
#   - test executables compile without optimisation (quenlith_test_flags).
include(UnityBuild)

# Test code is assertions around calls into the libraries, which keep the build's flags: compiled
# at -O0, a test executable costs about half as much to build, and its run time is the libraries'.
function(quenlith_test_flags target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# Code whose speed the benchmarks show at -O3 keeps it in a release build at the project's own
# flags (CMakeLists.txt).
function(quenlith_hot_flags target)
  if(CMAKE_CXX_FLAGS_RELEASE STREQUAL QUENLITH_RELEASE_FLAGS)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O3>)
  endif()
endfunction()

function(quenlith_module target)
  cmake_parse_arguments(M "" "NAME;LIBRARY;BATCH_PERCENT;TEST_BATCH_PERCENT" "DEPS;TEST_DEPS" ${ARGN})
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT M_LIBRARY)
    set(M_LIBRARY ${QUENLITH_MODULE_LIBRARY})
  endif()
  if(NOT M_BATCH_PERCENT)
    set(M_BATCH_PERCENT ${QUENLITH_MODULE_BATCH_PERCENT})
  endif()
  if(NOT M_TEST_BATCH_PERCENT)
    set(M_TEST_BATCH_PERCENT ${QUENLITH_MODULE_BATCH_PERCENT})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/src/${M_NAME}/*.cpp)
  quenlith_batch_weight("${M_BATCH_PERCENT}" ${sources})
  if(M_LIBRARY)
    if(NOT TARGET ${M_LIBRARY})
      add_library(${M_LIBRARY} STATIC)
      quenlith_component_includes(${M_LIBRARY} PUBLIC ${root})
    endif()
    get_property(members TARGET ${M_LIBRARY} PROPERTY QUENLITH_LIBRARY_MODULES)
    list(REMOVE_ITEM M_DEPS ${members})
    set_property(TARGET ${M_LIBRARY} APPEND PROPERTY QUENLITH_LIBRARY_MODULES ${target})
    quenlith_unity_marks(${sources})
    target_sources(${M_LIBRARY} PRIVATE ${sources})
    if(M_DEPS)
      target_link_libraries(${M_LIBRARY} PUBLIC ${M_DEPS})
    endif()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${M_LIBRARY})
  else()
    if(sources)
      quenlith_unity_marks(${sources})
      add_library(${target} STATIC ${sources})
      set(scope PUBLIC)
    else()
      add_library(${target} INTERFACE)
      set(scope INTERFACE)
    endif()
    quenlith_component_includes(${target} ${scope} ${root})
    if(M_DEPS)
      target_link_libraries(${target} ${scope} ${M_DEPS})
    endif()
  endif()

  if(NOT QUENLITH_TESTS)
    return()
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${root}/tests/${M_NAME}/*.cpp)
  if(tests)
    quenlith_unity_marks(${tests})
    quenlith_batch_weight("${M_TEST_BATCH_PERCENT}" ${tests})
    add_executable(${target}_tests ${tests})
    quenlith_test_flags(${target}_tests)
    target_link_libraries(${target}_tests PRIVATE ${target} ${M_TEST_DEPS} GTest::gtest_main)
    target_compile_definitions(${target}_tests PRIVATE
      QUENLITH_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      QUENLITH_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
    add_test(NAME ${target} COMMAND ${target}_tests)
  endif()
endfunction()

# Headers of a component: its include/ and src/.
function(quenlith_component_includes target scope root)
  foreach(inc ${root}/include ${root}/src)
    if(EXISTS ${inc})
      target_include_directories(${target} ${scope} ${inc})
    endif()
  endforeach()
endfunction()

# Weighs `sources` for their batches as `percent` of their size (cmake/UnityBuild.cmake).
function(quenlith_batch_weight percent)
  if(percent AND ARGN)
    set_source_files_properties(${ARGN} PROPERTIES QUENLITH_BATCH_PERCENT ${percent})
  endif()
endfunction()
