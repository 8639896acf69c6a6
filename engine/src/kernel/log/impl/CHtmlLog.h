// The HTML log: coloured lines appended to a file in the save folder. The file is
// reopened for every line, so what was written before a crash is on disk. A file that
// cannot be created leaves the log inert. Also home of the kernel's failure handler.
#pragma once

#include <cstdarg>
#include <string>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/log/ILogManager.h"

namespace zant::kernel_impl {

class CHtmlLog : public ILog, public core::singleton_provider<CHtmlLog, ILogManager>, public core::singleton<CHtmlLog> {
public:
  // file_name lies in the save folder; null means "log.html".
  explicit CHtmlLog(const char* file_name);
  ~CHtmlLog() override;

  // ILog
  void SetLevel(int level) override;
  int GetLevel() const override;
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

  // ILogManager
  core::singleton_ptr<ILog> GetLog() override;

  // The failure handler (core::failure_handler) the kernel installs, whichever log is in
  // use: logs the failure while a log exists and, for break and crash, shows the box that
  // names the log file.
  static void ReportFailure(int kind, bool is_assert, const char* file, int line, const char* text);

private:
  static constexpr int kCounters = 7;

  // One formatted entry of the given level; file null for the forms without a source.
  void Entry(int level, int colour, bool bold, const char* file, int line, const char* format, va_list args)
      ZANT_PRINTF(7, 0);
  void WriteLine(int colour, bool bold, const char* text, const char* file, int line);
  // Appends text to the file; false when it could not be opened or written.
  bool Append(const char* text, const char* mode);

  std::string _path;
  bool _opened = false;
  int _level = 5;
  unsigned _counts[kCounters] = {};
};

// Creates the HTML log singleton; the empty value when no object could be made.
core::singleton_ptr<ILogManager> CreateHtmlLog(const char* file_name);

}  // namespace zant::kernel_impl
