// The driver's log: while it is published it keeps every error and warning line the field
// and the engine write ("Error: TEXT", "Warning: TEXT", in order) and passes every entry on
// to the log that was published before it, which it publishes again when it goes.
#pragma once

#include <string>
#include <vector>

#include "core/singleton_ptr.h"
#include "kernel/ILog.h"

class DriverLog final : public zant::ILog {
public:
  DriverLog();
  ~DriverLog() override;
  DriverLog(const DriverLog&) = delete;
  DriverLog& operator=(const DriverLog&) = delete;

  const std::vector<std::string>& Lines() const { return _lines; }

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

private:
  // The log before this one, while it lives.
  zant::ILog* Next() const;
  void Keep(const char* kind, const std::string& text);

  zant::core::singleton_ptr<zant::ILog> _previous;
  bool _alive = true;
  int _level = 5;
  std::vector<std::string> _lines;
};
