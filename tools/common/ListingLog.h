// kernel::log for the tools on the headless kernel: keeps the error, warning and debug
// lines (the caches report content problems at those levels) so a tool can end with
// them; writes no file.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "kernel/log/ILogManager.h"

namespace zant::tools {

class ListingLog : public ILog,
                   public core::singleton_provider<ListingLog, kernel_impl::ILogManager>,
                   public core::singleton<ListingLog> {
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
  void Message(const char*, ...) override {}
  void Header(const char*, ...) override {}
  void Custom(int, bool, const char*, ...) override {}
  void Separator() override {}
  void Trace(const char*, ...) override {}

  core::singleton_ptr<ILog> GetLog() override { return {this, AliveFlag()}; }

  // "Error: ...", "Warning: ..." and "Debug: ..." lines, in order.
  const std::vector<std::string>& Lines() const { return _lines; }

private:
  void Record(const char* level, const char* format, va_list args);

  int _level = 5;
  std::vector<std::string> _lines;
};

core::singleton_ptr<kernel_impl::ILogManager> CreateListingLog();

}  // namespace zant::tools
