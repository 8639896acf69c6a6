// The log when logging is off: keeps only its level and writes nothing anywhere.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/log/ILogManager.h"

namespace zant::kernel_impl {

class CEmptyLog : public ILog,
                  public core::singleton_provider<CEmptyLog, ILogManager>,
                  public core::singleton<CEmptyLog> {
public:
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

private:
  int _level = 5;
};

// Creates the empty log singleton; the empty value when no object could be made.
core::singleton_ptr<ILogManager> CreateEmptyLog();

}  // namespace zant::kernel_impl
