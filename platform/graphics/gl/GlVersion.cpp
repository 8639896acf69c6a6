/*
 * Reads a "major.minor" pair off the front of a version string and compares it with 2.1; the
 * caller's version is written only when both numbers parse.
 */
#include "platform/graphics/gl/GlVersion.h"

#include <cctype>

namespace zant::platform::gl {
namespace {

bool ReadNumber(const char*& text, int& value) {
  if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  value = 0;
  // Versions have a digit or two; a longer run is not a version.
  for (int digits = 0; std::isdigit(static_cast<unsigned char>(*text)); ++digits, ++text) {
    // A fifth digit fails, so value never exceeds 9999 and cannot overflow.
    if (digits == 4) return false;
    value = value * 10 + (*text - '0');
  }
  return true;
}

}  // namespace

bool ParseGlVersion(const char* text, GlVersion& version) {
  if (text == nullptr) return false;
  GlVersion parsed;
  if (!ReadNumber(text, parsed.major) || *text++ != '.' || !ReadNumber(text, parsed.minor)) return false;
  version = parsed;
  return true;
}

bool IsAtLeast21(GlVersion version) { return version.major > 2 || (version.major == 2 && version.minor >= 1); }

}  // namespace zant::platform::gl
