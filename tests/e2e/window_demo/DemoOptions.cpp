/*
 * Reads the arguments into a local copy and hands it over only when all of them were good, so a
 * failure leaves the caller's options as they were. If --frames is given twice, the last count
 * wins.
 */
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
    if (!ParseFrameCount(argv[i], parsed.frames, error)) return false;
  }
  options = parsed;
  return true;
}

bool ParseFrameCount(const char* text, unsigned& count, std::string& error) {
  char* end = nullptr;
  // strtoul signals overflow through errno but never resets it, so an old ERANGE would refuse a
  // good count.
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 10);
  // strtoul accepts a sign and wraps negatives; a count is digits only.
  if (text[0] < '0' || text[0] > '9' || *end != '\0' || errno == ERANGE || value == 0 || value > UINT_MAX) {
    error = std::string("--frames needs a count of 1 or more, not '") + text + "'";
    return false;
  }
  count = static_cast<unsigned>(value);
  return true;
}

}  // namespace zant::demo
