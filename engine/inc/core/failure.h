// The failure reporter through which every engine and game check ends. It writes a
// debug line, hands the failure to the installed handler (the log's message-box
// handler once the kernel runs) and, for the crash kind, throws crush_exception.
#pragma once

#include <string>

namespace zant::core {

enum failure_kind : int {
  failure_crash = 0,
  failure_break = 1,
  failure_error = 2,
  failure_warning = 3,
};

using failure_handler = void (*)(int kind, bool is_assert, const char* file, int line, const char* text);
// Receives each finished debug line ("file(line): label: text\n").
using debug_output = void (*)(const char* line);

void SetFailureHandler(failure_handler handler);
failure_handler GetFailureHandler();

// Where debug lines go; stderr when null. Answers the previous output.
debug_output SetDebugOutput(debug_output output);
// Writes one finished line (with its newline) to the debug output.
void WriteDebugLine(const char* line);

// Where core's own warnings go (bad input it recovered from). Core includes nothing above
// it, so the kernel installs one that writes the log; without one a warning becomes a
// debug line. Answers the previous reporter.
using warning_reporter = void (*)(const char* text);
warning_reporter SetWarningReporter(warning_reporter reporter);
void ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Returns only when kind is not failure_crash; a null file or text is allowed.
void ReportFailure(int kind, bool is_assert, const char* file, int line, const char* text);
void ReportFailure(int kind, bool is_assert, const char* file, int line, const std::string& text);

}  // namespace zant::core

// Fatal error with a message: throws crush_exception.
#define ZANT_CRASH(text) ::zant::core::ReportFailure(::zant::core::failure_crash, false, __FILE__, __LINE__, (text))
// Fatal assertion: the condition's source text is reported.
#define ZANT_VERIFY(cond) \
  ((cond) ? (void)0 : ::zant::core::ReportFailure(::zant::core::failure_crash, true, __FILE__, __LINE__, #cond))
// Non-fatal assertion: reported, then the caller goes on.
#define ZANT_ASSERT(cond) \
  ((cond) ? (void)0 : ::zant::core::ReportFailure(::zant::core::failure_error, true, __FILE__, __LINE__, #cond))
#define ZANT_BREAK(text) ::zant::core::ReportFailure(::zant::core::failure_break, false, __FILE__, __LINE__, (text))
#define ZANT_WARNING(text) ::zant::core::ReportFailure(::zant::core::failure_warning, false, __FILE__, __LINE__, (text))
