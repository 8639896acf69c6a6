# One test executable per area, run by CTest as a few shards with the area's label.
find_package(GTest REQUIRED)

# The suites that the sanitizer build (make test-asan) builds and runs, and every suite
# of the `unit` label whichever build carries it (make test-unit builds it in build/).
add_custom_target(zant_sanitized_suites)
add_custom_target(zant_unit_suites)

# Both builds compile the test code itself at -O0 (the code under test keeps its build's
# level): GoogleTest's macros make large units that cost far more to optimise than they
# save. Nor does the test code carry the fuzzer's coverage counters: only what the fuzz
# targets reach needs them. Under the sanitizers it carries no line tables either (a
# seventh of a unit's cost): a report's frames in test code name their function, the
# frames in the code under test keep their file and line, and a failed expectation
# prints its own.
add_library(zant_test_code_flags INTERFACE)
target_compile_options(zant_test_code_flags INTERFACE -O0)
if(ZANT_SANITIZE)
  target_compile_options(zant_test_code_flags INTERFACE -g0)
  if(ZANT_FUZZ)
    target_compile_options(zant_test_code_flags INTERFACE -fno-sanitize=fuzzer-no-link)
  endif()
endif()

# GoogleTest and GoogleMock are most of what a test unit parses: every suite reuses one
# precompiled header of them and the standard headers the suites use most.
# Not with clang under ccache: clang is handed the header behind -Xclang, where ccache
# cannot make the build folder's path relative, so every suite would miss the cache in
# a clone in another folder; the suites parse the headers themselves and hit instead.
set(zant_test_pch_default ON)
if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(zant_test_pch_default OFF)
endif()
option(ZANT_TEST_PCH "Precompile the test framework's headers once for every suite" ${zant_test_pch_default})
if(ZANT_TEST_PCH)
  add_library(zant_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/TestPch.cpp)
  target_link_libraries(zant_test_pch PRIVATE GTest::gmock GTest::gtest zant_warnings zant_test_code_flags)
  target_precompile_headers(zant_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <functional> <map> <memory> <string> <vector>)
endif()

# Each build runs a suite as a few processes, not one a case: a test program loads some
# seventy shared libraries (SDL, GL, X11), so its start and exit cost far more than most
# cases do, and more again under ASan, UBSan and LSan. The cases are split by GoogleTest's own sharding into ZANT_SUITE_SHARDS CTest tests per
# suite (NAME.shard-I-of-N), so a long suite still runs beside others. A failure names
# its case in the output ("[  FAILED  ] Suite.Case"; a sanitizer's report follows the
# "[ RUN      ]" line of the case that caused it). One case alone, by hand:
# build/.../NAME --gtest_filter=Suite.Case.
set(ZANT_SUITE_SHARDS 3 CACHE STRING "CTest tests per suite, each a share of its cases")
function(zant_add_suite_shards target labels shards)
  if(NOT shards GREATER 0)
    message(FATAL_ERROR "ZANT_SUITE_SHARDS must be a whole number above 0, not '${shards}'")
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR shown "${index} + 1")
    set(name ${target}.shard-${shown}-of-${shards})
    add_test(NAME ${name} COMMAND ${target})
    # Every case of a shard runs even after one failed; the summary lists each failure.
    set_tests_properties(${name} PROPERTIES LABELS "${labels}"
                         ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# zant_test_suite(<target> LABEL <label> [SANITIZED] [LIBS <libs>...])
# Sources are added with target_sources() from the area's subfolders. Each suite is
# compiled and run by one build of `make test`:
# - SANITIZED suites (core, parsers of outside input: whatever runs headless and fast
#   enough under ASan and UBSan) by the sanitizer build (build-asan/, `make test-asan`).
#   The Release build leaves them out of its default build and tags their shards with
#   the label `sanitized` as well, so its own run skips them; `make test-unit` builds and runs
#   them there too, for a quick check without the sanitizers.
# - every other suite (no SANITIZED) by the Release build only; the sanitizer build does
#   not even declare it.
function(zant_test_suite target)
  cmake_parse_arguments(ARG "SANITIZED" "LABEL" "LIBS" ${ARGN})
  add_executable(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} zant_test_support GTest::gmock GTest::gtest_main zant_warnings
                        zant_test_code_flags)
  if(ZANT_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM zant_test_pch)
  endif()
  set(carried_by_asan OFF)
  if(ARG_SANITIZED)
    add_dependencies(zant_sanitized_suites ${target})
    if(NOT ZANT_SANITIZE)
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
      set(carried_by_asan ON)
    endif()
  elseif(ZANT_SANITIZE)
    # The sanitizer build registers only the SANITIZED suites.
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  if(ARG_LABEL STREQUAL "unit")
    add_dependencies(zant_unit_suites ${target})
  endif()
  # Release tags the suites the sanitizer build carries, so its own run skips them.
  set(labels ${ARG_LABEL})
  if(carried_by_asan)
    list(APPEND labels sanitized)
  endif()
  # The GL suites run one after another on one display: a shard would only add a start.
  set(shards ${ZANT_SUITE_SHARDS})
  if(ARG_LABEL STREQUAL "gl")
    set(shards 1)
  endif()
  zant_add_suite_shards(${target} "${labels}" ${shards})
endfunction()

# zant_tree_paths(<target> <NAME> <path or tool target> [<NAME> <path or tool target>...])
# Hands a test or a benchmark the folders and tools it reads as NAME="<path relative to
# the build tree>" (a tool target: its program), which zant::test::InBuildTree()
# (tests/support/BuildTreePath.h) makes whole at run time. An absolute path of the clone
# in a definition would keep every object of the target out of the compiler cache in a
# clone in another folder.
function(zant_tree_paths target)
  set(args ${ARGN})
  set(definitions)
  while(args)
    list(POP_FRONT args name path)
    if(TARGET "${path}")
      get_target_property(folder ${path} RUNTIME_OUTPUT_DIRECTORY)
      if(NOT folder)
        get_target_property(folder ${path} BINARY_DIR)
      endif()
      file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${folder})
      if(relative STREQUAL "")
        set(relative .)
      endif()
      set(relative "${relative}/$<TARGET_FILE_NAME:${path}>")
    else()
      file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${path})
      if(relative STREQUAL "")
        set(relative .)
      endif()
    endif()
    list(APPEND definitions ${name}="${relative}")
  endwhile()
  target_compile_definitions(${target} PRIVATE ${definitions})
endfunction()
