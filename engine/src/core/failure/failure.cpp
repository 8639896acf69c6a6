/*
 * Reports failures and warnings through three replaceable process-wide hooks. A failure of a known
 * kind is first written as a debug line, then handed to the failure handler, and a crash finally
 * throws crush_exception. A warning goes to its reporter or, when none is set, to the same debug
 * line writer, which falls back to stderr.
 */
#include "core/failure.h"

#include <cstdarg>
#include <cstdio>

#include "core/crush_exception.h"

namespace zant::core {

namespace {

failure_handler g_handler = nullptr;
debug_output g_debug_output = nullptr;
warning_reporter g_warning_reporter = nullptr;

// Indexed by the failure kind, so the order must follow the failure_ constants; ReportFailure
// checks the range before the lookup.
const char* const kKindNames[] = {"Crash", "Break", "Error", "Warng"};

}  // namespace

void WriteDebugLine(const char* line) {
  if (g_debug_output)
    g_debug_output(line);
  else
    std::fputs(line, stderr);
}

warning_reporter SetWarningReporter(warning_reporter reporter) {
  warning_reporter previous = g_warning_reporter;
  g_warning_reporter = reporter;
  return previous;
}

void ReportWarning(const char* format, ...) {
  char text[1024];
  std::va_list args;
  va_start(args, format);
  // Longer text is cut to 1023 characters and stays terminated.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (g_warning_reporter) {
    g_warning_reporter(text);
    return;
  }
  std::string line = std::string("Warning: ") + text + "\n";
  WriteDebugLine(line.c_str());
}

void SetFailureHandler(failure_handler handler) { g_handler = handler; }
failure_handler GetFailureHandler() { return g_handler; }

debug_output SetDebugOutput(debug_output output) {
  debug_output previous = g_debug_output;
  g_debug_output = output;
  return previous;
}

void ReportFailure(int kind, bool is_assert, const char* file, int line, const char* text) {
  if (kind >= failure_crash && kind <= failure_warning) {
    char debug_line[1024];
    std::snprintf(debug_line, sizeof debug_line, "%s(%u): %s: %s\n", file ? file : "", static_cast<unsigned>(line),
                  is_assert ? "Assert failed" : kKindNames[kind], text ? text : "no description");
    WriteDebugLine(debug_line);
  }
  // Called before the throw, so the handler sees crashes too; it gets file and text unreplaced,
  // null included.
  if (g_handler) g_handler(kind, is_assert, file, line, text);
  if (kind == failure_crash) throw crush_exception(file ? file : "", line, text ? text : "no description");
}

void ReportFailure(int kind, bool is_assert, const char* file, int line, const std::string& text) {
  ReportFailure(kind, is_assert, file, line, text.c_str());
}

}  // namespace zant::core
