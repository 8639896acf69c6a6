/*
 * Reads the kernel release through uname and the memory table from /proc/meminfo, afresh on each
 * call and with nothing kept.
 */
#include "platform/os/posix/SystemFacts.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace zant::platform {

std::string ReadOsRelease() {
  utsname name{};
  if (uname(&name) != 0) return {};
  return name.release;
}

std::string ReadMemInfo() {
  std::ifstream file("/proc/meminfo");
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace zant::platform
