/*
 * Formats errors and warnings, prints them to stderr at once and keeps them in one list that
 * GetCount measures.
 */
#include "ToolLog.h"

#include <cstdarg>
#include <cstdio>

namespace zant::tools {

// Errors and warnings share one list, so after one error and two warnings each accepted index
// answers 3.
unsigned ToolLog::GetCount(int index) const {
  return index == 1 || index == 2 || index >= 7 ? static_cast<unsigned>(_problems.size()) : 0;
}

// The kept text has no level or program prefix; only the stderr line does. Both are cut at 1023
// characters.
void ToolLog::Record(const char* level, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  _problems.push_back(text);
  std::fprintf(stderr, "%s: %s: %s\n", _program, level, text);
}

#define TOOL_RECORD(level)     \
  va_list args;                \
  va_start(args, format);      \
  Record(level, format, args); \
  va_end(args)

void ToolLog::Error(int, const char*, const char* format, ...) { TOOL_RECORD("error"); }
void ToolLog::Error(const char* format, ...) { TOOL_RECORD("error"); }
void ToolLog::Warning(int, const char*, const char* format, ...) { TOOL_RECORD("warning"); }
void ToolLog::Warning(const char* format, ...) { TOOL_RECORD("warning"); }

}  // namespace zant::tools
