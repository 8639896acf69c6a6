// How a message box is shown when it must not block: where that is decided and the line
// that stands in for it.
#pragma once

#include <string>

namespace zant::platform {

// The environment facts the decision rests on; a null pointer is an unset variable.
struct MessageBoxEnvironment {
  const char* ci = nullptr;
  const char* display = nullptr;
  const char* wayland_display = nullptr;
  // ZANT_NO_MESSAGE_BOX: any value but "0" switches boxes off (scripts that run the
  // program unattended set it).
  const char* no_box = nullptr;

  static MessageBoxEnvironment FromProcess();
};

// True when a modal box may be shown: not under CI, not switched off, and some display
// is known.
bool MessageBoxMayBlock(const MessageBoxEnvironment& environment);

// "caption: text" as one line: each run of line breaks inside the text becomes one
// space; breaks at its start or end are dropped.
std::string MessageBoxLine(const std::string& caption, const std::string& text);

// Writes MessageBoxLine and a newline to stderr in one write, then flushes.
void WriteMessageBoxLine(const std::string& caption, const std::string& text);

}  // namespace zant::platform
