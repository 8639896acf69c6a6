/*
 * Takes the kernel's log slot on construction and stands in front of the log that was there. Each
 * printf-style entry is formatted to plain text first; errors and warnings then join the kept
 * lines, and the text goes on to the earlier log while that one is alive. The earlier log also
 * answers for the level and the counts, with fallbacks here once it is gone.
 */
#include "DriverLog.h"

#include <cstdarg>
#include <cstdio>

#include "kernel/kernel.h"

namespace {

// At most 1023 characters and the terminator fit, so a longer entry is cut both in the kept lines
// and in what is passed on.
std::string DriverLogText(const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

}  // namespace

DriverLog::DriverLog() : _previous(zant::kernel::log.Slot()) { zant::kernel::log.Set({this, &_alive}); }

DriverLog::~DriverLog() {
  _alive = false;
  // Only our own slot is handed back: a log published after this one stays.
  if (zant::kernel::log.Get() == this) zant::kernel::log.Set(_previous);
}

zant::ILog* DriverLog::Next() const { return _previous.IsAlive() ? _previous.ptr : nullptr; }

void DriverLog::Keep(const char* kind, const std::string& text) { _lines.push_back(std::string(kind) + ": " + text); }

// The level filters nothing here: Keep takes errors and warnings at any level. The own copy only
// answers GetLevel when there is no earlier log.
void DriverLog::SetLevel(int level) {
  _level = level;
  if (zant::ILog* next = Next()) next->SetLevel(level);
}

int DriverLog::GetLevel() const {
  const zant::ILog* next = Next();
  return next ? next->GetLevel() : _level;
}

unsigned DriverLog::GetCount(int index) const {
  const zant::ILog* next = Next();
  return next ? next->GetCount(index) : 0;
}

// A macro because va_start must run in the variadic method itself. It declares args and text in
// the caller's scope.
#define ZANT_DRIVER_LOG_TEXT(format)                    \
  va_list args;                                         \
  va_start(args, format);                               \
  const std::string text = DriverLogText(format, args); \
  va_end(args)

void DriverLog::Error(int line, const char* file, const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  Keep("Error", text);
  // The text is already formatted, so it travels as an argument of "%s"; a percent sign in it
  // would otherwise be read as a format again.
  if (zant::ILog* next = Next()) next->Error(line, file, "%s", text.c_str());
}

void DriverLog::Error(const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  Keep("Error", text);
  if (zant::ILog* next = Next()) next->Error("%s", text.c_str());
}

void DriverLog::Warning(int line, const char* file, const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  Keep("Warning", text);
  if (zant::ILog* next = Next()) next->Warning(line, file, "%s", text.c_str());
}

void DriverLog::Warning(const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  Keep("Warning", text);
  if (zant::ILog* next = Next()) next->Warning("%s", text.c_str());
}

void DriverLog::Debug(int line, const char* file, const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  if (zant::ILog* next = Next()) next->Debug(line, file, "%s", text.c_str());
}

void DriverLog::Debug(const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  if (zant::ILog* next = Next()) next->Debug("%s", text.c_str());
}

void DriverLog::Message(const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  if (zant::ILog* next = Next()) next->Message("%s", text.c_str());
}

void DriverLog::Header(const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  if (zant::ILog* next = Next()) next->Header("%s", text.c_str());
}

void DriverLog::Custom(int colour, bool bold, const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  if (zant::ILog* next = Next()) next->Custom(colour, bold, "%s", text.c_str());
}

void DriverLog::Separator() {
  if (zant::ILog* next = Next()) next->Separator();
}

void DriverLog::Trace(const char* format, ...) {
  ZANT_DRIVER_LOG_TEXT(format);
  if (zant::ILog* next = Next()) next->Trace("%s", text.c_str());
}

#undef ZANT_DRIVER_LOG_TEXT
