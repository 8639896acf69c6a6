/*
 * Formats error and warning messages onto stderr, one line per call, and counts them.
 */
#include "DemoLog.h"

#include <cstdio>

namespace zant::media_demo {

void DemoLog::Record(const char* level, const char* format, va_list args) {
  ++_problems;
  std::fprintf(stderr, "media_demo: %s: ", level);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
}

// A macro, not a function, because va_start must run inside the variadic function itself and name
// its last fixed parameter, format.
#define DEMO_RECORD(level)     \
  va_list args;                \
  va_start(args, format);      \
  Record(level, format, args); \
  va_end(args)

void DemoLog::Error(int, const char*, const char* format, ...) { DEMO_RECORD("error"); }
void DemoLog::Error(const char* format, ...) { DEMO_RECORD("error"); }
void DemoLog::Warning(int, const char*, const char* format, ...) { DEMO_RECORD("warning"); }
void DemoLog::Warning(const char* format, ...) { DEMO_RECORD("warning"); }

}  // namespace zant::media_demo
