# One test executable per area; every case is reported to CTest with the area's label.
find_package(GTest REQUIRED)
include(GoogleTest)

# The suites that the sanitizer build (make test-asan) builds and runs.
add_custom_target(zant_sanitized_suites)

# The sanitizer build checks the engine at -O1 but compiles the test code itself at -O0:
# GoogleTest's macros make large units that cost far more to optimise than they save.
add_library(zant_test_code_flags INTERFACE)
if(ZANT_SANITIZE)
  target_compile_options(zant_test_code_flags INTERFACE -O0)
endif()

# GoogleTest and GoogleMock are most of what a test unit parses: every suite reuses one
# precompiled header of them and the standard headers the suites use most.
option(ZANT_TEST_PCH "Precompile the test framework's headers once for every suite" ON)
if(ZANT_TEST_PCH)
  add_library(zant_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/TestPch.cpp)
  target_link_libraries(zant_test_pch PRIVATE GTest::gmock GTest::gtest zant_warnings zant_test_code_flags)
  target_precompile_headers(zant_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <functional> <map> <memory> <string> <vector>)
endif()

# zant_test_suite(<target> LABEL <label> [SANITIZED] [LIBS <libs>...])
# Sources are added with target_sources() from the area's subfolders. SANITIZED
# suites (core and parsers of outside input) also run under ASan and UBSan, where
# `make test-asan` builds zant_sanitized_suites and runs the `unit` label.
function(zant_test_suite target)
  cmake_parse_arguments(ARG "SANITIZED" "LABEL" "LIBS" ${ARGN})
  add_executable(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} zant_test_support GTest::gmock GTest::gtest_main zant_warnings
                        zant_test_code_flags)
  if(ZANT_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM zant_test_pch)
  endif()
  if(ARG_SANITIZED)
    add_dependencies(zant_sanitized_suites ${target})
  elseif(ZANT_SANITIZE)
    # The sanitizer build registers only the SANITIZED suites.
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL})
endfunction()
