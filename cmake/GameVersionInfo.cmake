# Writes the game's version line (its folder and `git describe`) into a header, touching
# the header only when the line changed, so a build that changed nothing recompiles nothing.
# Run at build time: at configure time the line would go stale. Never the remote's URL,
# which can carry credentials.
#   cmake -DSOURCE_DIR=<game-code> -DOUTPUT=<header> -P GameVersionInfo.cmake
set(revision "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --always --dirty
                  WORKING_DIRECTORY ${SOURCE_DIR}
                  OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND described)
    set(revision "${described}")
  endif()
endif()
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "_" revision "${revision}")
set(text "// Generated at build time; do not edit.\n#pragma once\n\nconstexpr const char* kGameVersionInfo = \"game-code ${revision}\";\n")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
