// kernel::log for the command-line tools: errors and warnings go to stderr and are
// counted, so a command can fail on any of them; the other levels are dropped.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "kernel/ILog.h"

namespace zant::tools {

class ToolLog : public ILog {
public:
  // program: the prefix of every line written ("zpak: warning: ...").
  explicit ToolLog(const char* program) : _program(program) {}

  void SetLevel(int level) override { _level = level; }
  int GetLevel() const override { return _level; }
  unsigned GetCount(int index) const override;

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

  // Errors and warnings so far, as text.
  const std::vector<std::string>& Problems() const { return _problems; }

private:
  void Record(const char* level, const char* format, va_list args);

  const char* _program;
  int _level = 5;
  std::vector<std::string> _problems;
};

}  // namespace zant::tools
