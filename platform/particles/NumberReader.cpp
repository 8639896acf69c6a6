/*
 * Converts attribute text to numbers, pairs, flags and colours, and numbers back to text. The
 * readers ignore surrounding blanks, demand that the rest matches completely, and on failure
 * answer false with the output untouched, so a caller's default survives.
 */
#include "platform/particles/NumberReader.h"

#include <charconv>
#include <cmath>

namespace zant::platform {

namespace {

// A fixed list rather than isspace, which depends on the locale and is undefined for negative char
// values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ReadNumber(std::string_view text, double& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // from_chars never looks at the locale; general format refuses hex, "inf" and "nan"
  // are refused below.
  double parsed = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
  // The end test refuses trailing text such as "12px", where parsing stops at the p.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ReadNumberPair(std::string_view text, double& first, double& second) {
  text = Trim(text);
  size_t gap = 0;
  while (gap < text.size() && !IsSpace(text[gap])) ++gap;
  if (gap == text.size()) return false;
  double a = 0.0;
  double b = 0.0;
  // For "640 480" gap is 3 and the second piece is " 480", whose blank ReadNumber trims. "1 2 3"
  // fails, as "2 3" isn't one number.
  if (!ReadNumber(text.substr(0, gap), a) || !ReadNumber(text.substr(gap), b)) return false;
  first = a;
  second = b;
  return true;
}

bool ReadBool(std::string_view text, bool& value) {
  text = Trim(text);
  if (text == "true" || text == "1") {
    value = true;
    return true;
  }
  if (text == "false" || text == "0") {
    value = false;
    return true;
  }
  return false;
}

bool ReadRgb(std::string_view text, uint32_t& rgb) {
  text = Trim(text);
  if (text.size() != 6) return false;
  uint32_t result = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return false;
    // Six digits of 4 bits fill 24, so the top byte stays 0.
    result = (result << 4) | static_cast<uint32_t>(digit);
  }
  rgb = result;
  return true;
}

std::string FormatNumber(double value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof(text), value);
  // to_chars writes no terminator, hence the string from two pointers.
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace zant::platform
