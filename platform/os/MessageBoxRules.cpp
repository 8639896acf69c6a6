#include "platform/os/MessageBoxRules.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zant::platform {
namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

MessageBoxEnvironment MessageBoxEnvironment::FromProcess() {
  return {std::getenv("CI"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
          std::getenv("ZANT_NO_MESSAGE_BOX")};
}

bool MessageBoxMayBlock(const MessageBoxEnvironment& environment) {
  // A modal box nobody can see would hang an unattended run for ever.
  if (IsSet(environment.ci)) return false;
  if (IsSet(environment.no_box) && std::strcmp(environment.no_box, "0") != 0) return false;
  return IsSet(environment.display) || IsSet(environment.wayland_display);
}

std::string MessageBoxLine(const std::string& caption, const std::string& text) {
  std::string line = caption + ": ";
  const size_t body_start = line.size();
  bool pending_space = false;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      pending_space = true;
      continue;
    }
    // Breaks before the first character or after the last one leave no space.
    if (pending_space && line.size() > body_start) line += ' ';
    pending_space = false;
    line += c;
  }
  return line;
}

void WriteMessageBoxLine(const std::string& caption, const std::string& text) {
  const std::string line = MessageBoxLine(caption, text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace zant::platform
