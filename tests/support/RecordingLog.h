// A log double that keeps every entry as a line of text, for tests that assert on the
// exact message. ScopedRecordingLog publishes one through kernel::log for its lifetime.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/failure.h"
#include "kernel/ILog.h"

namespace zant::test {

struct LogEntry {
  std::string kind;  // "Error", "Warning", "Debug", "Message", "Header", "Custom", "Separator", "Trace"
  std::string text;
};

class RecordingLog : public ILog {
public:
  void SetLevel(int level) override { _level = level; }
  int GetLevel() const override { return _level; }
  unsigned GetCount(int index) const override;

  void Error(int line, const char* file, const char* format, ...) override ZANT_PRINTF(4, 5);
  void Error(const char* format, ...) override ZANT_PRINTF(2, 3);
  void Warning(int line, const char* file, const char* format, ...) override ZANT_PRINTF(4, 5);
  void Warning(const char* format, ...) override ZANT_PRINTF(2, 3);
  void Debug(int line, const char* file, const char* format, ...) override ZANT_PRINTF(4, 5);
  void Debug(const char* format, ...) override ZANT_PRINTF(2, 3);
  void Message(const char* format, ...) override ZANT_PRINTF(2, 3);
  void Header(const char* format, ...) override ZANT_PRINTF(2, 3);
  void Custom(int colour, bool bold, const char* format, ...) override ZANT_PRINTF(4, 5);
  void Separator() override;
  void Trace(const char* format, ...) override ZANT_PRINTF(2, 3);

  const std::vector<LogEntry>& Entries() const { return _entries; }
  // Entries of one kind, as text only.
  std::vector<std::string> Lines(const std::string& kind) const;
  void Clear() { _entries.clear(); }

  // Also called with every entry as it is written (e.g. to interleave it with other events).
  std::function<void(const LogEntry&)> on_entry;

private:
  void Record(std::string kind, std::string text);

  int _level = 5;
  std::vector<LogEntry> _entries;
};

class ScopedRecordingLog {
public:
  ScopedRecordingLog();
  ~ScopedRecordingLog();
  ScopedRecordingLog(const ScopedRecordingLog&) = delete;
  ScopedRecordingLog& operator=(const ScopedRecordingLog&) = delete;

  RecordingLog& log() { return _log; }
  RecordingLog* operator->() { return &_log; }

private:
  RecordingLog _log;
  bool _alive = true;
  core::warning_reporter _previous_reporter = nullptr;
};

}  // namespace zant::test
