// The engine's log (kernel::log): coloured lines in log.html in the save folder, or
// nothing at all when logging is off. Code that may run while the log is absent writes
// through the free functions of kernel/SafeLog.h. Each entry formats at most 255 characters.
#pragma once

#define ZANT_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

namespace zant {

class ILog {
public:
  virtual void SetLevel(int level) = 0;
  virtual int GetLevel() const = 0;
  // Counter of entries by level: 0..6 that counter, 7 and above the sum of 1..6.
  virtual unsigned GetCount(int index) const = 0;

  virtual void Error(int line, const char* file, const char* format, ...) ZANT_PRINTF(4, 5) = 0;
  virtual void Error(const char* format, ...) ZANT_PRINTF(2, 3) = 0;
  virtual void Warning(int line, const char* file, const char* format, ...) ZANT_PRINTF(4, 5) = 0;
  virtual void Warning(const char* format, ...) ZANT_PRINTF(2, 3) = 0;
  virtual void Debug(int line, const char* file, const char* format, ...) ZANT_PRINTF(4, 5) = 0;
  virtual void Debug(const char* format, ...) ZANT_PRINTF(2, 3) = 0;
  virtual void Message(const char* format, ...) ZANT_PRINTF(2, 3) = 0;
  virtual void Header(const char* format, ...) ZANT_PRINTF(2, 3) = 0;
  virtual void Custom(int colour, bool bold, const char* format, ...) ZANT_PRINTF(4, 5) = 0;
  virtual void Separator() = 0;
  virtual void Trace(const char* format, ...) ZANT_PRINTF(2, 3) = 0;

  virtual ~ILog() = default;
};

}  // namespace zant
