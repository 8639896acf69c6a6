# What keeps the build cheap: the compiler cache, a fast linker, optimisation levels
# chosen per build, and unity builds. Each falls back to the plain way when the tool
# or the CMake version lacks it, so the build only gets slower, never breaks.

# ccache keyed on paths relative to the source tree, so every clone of the tree (CI
# builds a fresh one) shares the cache; the sloppiness lets precompiled headers hit.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(zant_launcher env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${zant_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${zant_launcher})
endif()
# A unity batch includes its sources by absolute path, which ccache cannot make relative:
# __FILE__ (in the failure macros) would carry the clone's folder into the preprocessed
# text and every batch would miss in a clone elsewhere. Mapped to paths from the source
# root, the text is the same in every clone (debug info names files the same way).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)

# Many executables each link the whole engine: mold (or lld) links them in a fraction
# of the default linker's time.
option(ZANT_FAST_LINKER "Link with mold or lld when the compiler can" ON)
if(ZANT_FAST_LINKER)
  include(CheckLinkerFlag)
  foreach(linker IN ITEMS mold lld)
    check_linker_flag(CXX "-fuse-ld=${linker}" ZANT_LINKER_${linker})
    if(ZANT_LINKER_${linker})
      add_link_options(-fuse-ld=${linker})
      break()
    endif()
  endforeach()
endif()

# -O2 for Release: -O3 costs compile time. ZANT_RELEASE_OPT=3 builds at -O3 to compare
# the benchmarks.
set(ZANT_RELEASE_OPT 2 CACHE STRING "Optimisation level of the Release build")
# The sanitizer build checks our code at -O0 with line tables only, which is enough for a
# symbolised report: under ASan and UBSan, -O1 doubles what a unit costs to compile. The
# code its suites spend their time in is kept at -O1 (zant_hot_under_sanitizers).
foreach(lang IN ITEMS C CXX)
  string(REGEX REPLACE "-O[0-9]" "-O${ZANT_RELEASE_OPT}" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
  if(ZANT_SANITIZE)
    set(CMAKE_${lang}_FLAGS_DEBUG "-O0 -g1")
  endif()
endforeach()
function(zant_hot_under_sanitizers target)
  if(ZANT_SANITIZE)
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()

# Unity builds: a target's sources are compiled in batches, so shared headers are
# parsed once a batch instead of once a file. File-local names must therefore be
# unique within a target.
option(ZANT_UNITY_BUILD "Compile each target's sources in batches" ON)
set(CMAKE_UNITY_BUILD ${ZANT_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
