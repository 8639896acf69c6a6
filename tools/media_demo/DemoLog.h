// kernel::log for the demo: errors and warnings go to stderr and are counted; the other
// levels are dropped.
#pragma once

#include <cstdarg>

#include "kernel/ILog.h"

namespace zant::media_demo {

// Errors and warnings share one counter, so a caller can tell that something went wrong but not
// which kind it was.
class DemoLog : public ILog {
public:
  void SetLevel(int level) override { _level = level; }
  int GetLevel() const override { return _level; }
  // Indexes 1, 2 and 7 upwards give the same shared total, not separate counts; the rest give 0.
  unsigned GetCount(int index) const override { return index == 1 || index == 2 || index >= 7 ? _problems : 0; }

  // The positions count the implicit this as 1, so format is 4 and its arguments start at 5.
  void Error(int line, const char* file, const char* format, ...) override ZANT_PRINTF(4, 5);
  void Error(const char* format, ...) override ZANT_PRINTF(2, 3);
  void Warning(int line, const char* file, const char* format, ...) override ZANT_PRINTF(4, 5);
  void Warning(const char* format, ...) override ZANT_PRINTF(2, 3);
  void Debug(int, const char*, const char*, ...) override {}
  void Debug(const char*, ...) override {}
  void Message(const char*, ...) override {}
  void Header(const char*, ...) override {}
  void Custom(int, bool, const char*, ...) override {}
  void Separator() override {}
  void Trace(const char*, ...) override {}

  unsigned Problems() const { return _problems; }

private:
  void Record(const char* level, const char* format, va_list args);

  // Stored and handed back only; it does not filter what is printed or counted.
  int _level = 5;
  unsigned _problems = 0;
};

}  // namespace zant::media_demo
