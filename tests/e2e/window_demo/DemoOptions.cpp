#include "DemoOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace zant::demo {

bool ParseDemoOptions(int argc, const char* const* argv, DemoOptions& options, std::string& error) {
  DemoOptions parsed;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") != 0) {
      error = std::string("unknown argument '") + argv[i] + "'";
      return false;
    }
    if (++i == argc) {
      error = "--frames needs a count";
      return false;
    }
    const char* text = argv[i];
    char* end = nullptr;
    errno = 0;
    const unsigned long count = std::strtoul(text, &end, 10);
    // strtoul accepts a sign and wraps negatives; a count is digits only.
    if (text[0] < '0' || text[0] > '9' || *end != '\0' || errno == ERANGE || count == 0 || count > UINT_MAX) {
      error = std::string("--frames needs a count of 1 or more, not '") + text + "'";
      return false;
    }
    parsed.frames = static_cast<unsigned>(count);
  }
  options = parsed;
  return true;
}

}  // namespace zant::demo
