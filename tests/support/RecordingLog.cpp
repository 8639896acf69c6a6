/*
 * Turns each call on the log interface into a kind and a finished line of text, appended to one
 * list in call order. The variadic methods format their arguments first, then all meet in Record,
 * which stores the entry and tells the optional listener. The level set on the log is not
 * consulted, so nothing is filtered out.
 */
#include "support/RecordingLog.h"

#include <cstdarg>
#include <cstdio>

#include "kernel/SafeLog.h"
#include "kernel/kernel.h"

namespace zant::test {

namespace {

std::string Format(const char* format, va_list args) {
  // Text beyond 1023 characters is cut, since the buffer also holds the terminating null.
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

}  // namespace

// A macro because va_start has to run inside the variadic function itself and name its last fixed
// parameter.
#define ZANT_RECORD(kind, format)       \
  do {                                  \
    va_list args;                       \
    va_start(args, format);             \
    Record(kind, Format(format, args)); \
    va_end(args);                       \
  } while (false)

// The index is ignored: entries of every kind count together, separators included.
unsigned RecordingLog::GetCount(int) const { return static_cast<unsigned>(_entries.size()); }

void RecordingLog::Error(int, const char*, const char* format, ...) { ZANT_RECORD("Error", format); }
void RecordingLog::Error(const char* format, ...) { ZANT_RECORD("Error", format); }
void RecordingLog::Warning(int, const char*, const char* format, ...) { ZANT_RECORD("Warning", format); }
void RecordingLog::Warning(const char* format, ...) { ZANT_RECORD("Warning", format); }
void RecordingLog::Debug(int, const char*, const char* format, ...) { ZANT_RECORD("Debug", format); }
void RecordingLog::Debug(const char* format, ...) { ZANT_RECORD("Debug", format); }
void RecordingLog::Message(const char* format, ...) { ZANT_RECORD("Message", format); }
void RecordingLog::Header(const char* format, ...) { ZANT_RECORD("Header", format); }
void RecordingLog::Custom(int, bool, const char* format, ...) { ZANT_RECORD("Custom", format); }
void RecordingLog::Separator() { Record("Separator", ""); }
void RecordingLog::Trace(const char* format, ...) { ZANT_RECORD("Trace", format); }

#undef ZANT_RECORD

void RecordingLog::Record(std::string kind, std::string text) {
  _entries.push_back({std::move(kind), std::move(text)});
  // The listener gets a reference into the vector, good only until the next entry or Clear.
  if (on_entry) on_entry(_entries.back());
}

std::vector<std::string> RecordingLog::Lines(const std::string& kind) const {
  std::vector<std::string> lines;
  for (const LogEntry& entry : _entries)
    if (entry.kind == kind) lines.push_back(entry.text);
  return lines;
}

// Core's warnings reach the log as they do once the kernel runs.
ScopedRecordingLog::ScopedRecordingLog() {
  // The log is published before the reporter that feeds it, and the destructor undoes the two in
  // reverse.
  kernel::log.Set({&_log, &_alive});
  _previous_reporter = core::SetWarningReporter(&log::CoreWarning);
}

ScopedRecordingLog::~ScopedRecordingLog() {
  core::SetWarningReporter(_previous_reporter);
  kernel::log.Reset();
}

}  // namespace zant::test
