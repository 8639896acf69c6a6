/*
 * Gives the program logging calls that work whether or not the log exists. Each call formats its
 * text once into a fixed buffer, then passes it to the live log or, with a label and an optional
 * source position, to the debug output. Trace is the exception and is dropped without a log.
 */
#include "kernel/SafeLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/failure.h"
#include "kernel/kernel.h"

namespace zant::log {

namespace {

// The log cuts each entry at 255 characters; the debug output keeps a little more.
constexpr int kSafeLogTextSize = 1024;

// Wraps the array in a struct so that it can be returned by value.
struct SafeLogText {
  char text[kSafeLogTextSize];
};

SafeLogText FormatSafeLogText(const char* format, std::va_list args) {
  SafeLogText out;
  // Longer text is cut to 1023 characters, and the terminator is still written.
  std::vsnprintf(out.text, sizeof out.text, format, args);
  return out;
}

void WriteWithoutLog(const char* label, const char* file, int line, const char* text) {
  std::string debug_line;
  // The source position comes first when there is one, as in "a.cpp(12): Warning: text".
  if (file != nullptr) debug_line = std::string(file) + "(" + std::to_string(line) + "): ";
  debug_line += label;
  debug_line += ": ";
  debug_line += text;
  debug_line += '\n';
  core::WriteDebugLine(debug_line.c_str());
}

}  // namespace

// Declares args and entry in the calling function, so it can be used once per scope. The second
// argument must be the function's last named parameter, as va_start requires.
#define ZANT_SAFE_LOG_TEXT(format, last)                     \
  std::va_list args;                                         \
  va_start(args, last);                                      \
  const SafeLogText entry = FormatSafeLogText(format, args); \
  va_end(args)

void Error(const char* format, ...) {
  ZANT_SAFE_LOG_TEXT(format, format);
  // The finished text goes through "%s" here and in the functions below; used as a format itself,
  // a percent sign in it would be read as a conversion.
  if (kernel::log.IsAlive())
    kernel::log->Error("%s", entry.text);
  else
    WriteWithoutLog("Error", nullptr, 0, entry.text);
}

void Error(int line, const char* file, const char* format, ...) {
  ZANT_SAFE_LOG_TEXT(format, format);
  if (kernel::log.IsAlive())
    kernel::log->Error(line, file, "%s", entry.text);
  else
    WriteWithoutLog("Error", file, line, entry.text);
}

void Warning(const char* format, ...) {
  ZANT_SAFE_LOG_TEXT(format, format);
  if (kernel::log.IsAlive())
    kernel::log->Warning("%s", entry.text);
  else
    WriteWithoutLog("Warning", nullptr, 0, entry.text);
}

void Warning(int line, const char* file, const char* format, ...) {
  ZANT_SAFE_LOG_TEXT(format, format);
  if (kernel::log.IsAlive())
    kernel::log->Warning(line, file, "%s", entry.text);
  else
    WriteWithoutLog("Warning", file, line, entry.text);
}

void Debug(const char* format, ...) {
  ZANT_SAFE_LOG_TEXT(format, format);
  if (kernel::log.IsAlive())
    kernel::log->Debug("%s", entry.text);
  else
    WriteWithoutLog("Debug", nullptr, 0, entry.text);
}

void Debug(int line, const char* file, const char* format, ...) {
  ZANT_SAFE_LOG_TEXT(format, format);
  if (kernel::log.IsAlive())
    kernel::log->Debug(line, file, "%s", entry.text);
  else
    WriteWithoutLog("Debug", file, line, entry.text);
}

void Message(const char* format, ...) {
  ZANT_SAFE_LOG_TEXT(format, format);
  if (kernel::log.IsAlive())
    kernel::log->Message("%s", entry.text);
  else
    WriteWithoutLog("Message", nullptr, 0, entry.text);
}

// Without a log the colour and boldness are lost and the line is labelled as a Message.
void Custom(int colour, bool bold, const char* format, ...) {
  ZANT_SAFE_LOG_TEXT(format, format);
  if (kernel::log.IsAlive())
    kernel::log->Custom(colour, bold, "%s", entry.text);
  else
    WriteWithoutLog("Message", nullptr, 0, entry.text);
}

void Trace(const char* format, ...) {
  // Tested before formatting, so a trace without a log costs no formatting work.
  if (!kernel::log.IsAlive()) return;
  ZANT_SAFE_LOG_TEXT(format, format);
  kernel::log->Trace("%s", entry.text);
}

#undef ZANT_SAFE_LOG_TEXT

void CoreWarning(const char* text) { Warning("%s", text); }

}  // namespace zant::log
