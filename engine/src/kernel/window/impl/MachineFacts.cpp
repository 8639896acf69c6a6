/*
 * Turns the system's raw release and memory text into plain numbers. Both parsers share
 * ReadNumber, and bad input yields zeros, not an error, so the results can be logged directly.
 */
#include "kernel/window/impl/MachineFacts.h"

#include <climits>

namespace zant::kernel_impl {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `pos`, moving past them; saturates instead of overflowing.
long ReadNumber(std::string_view text, std::size_t& pos) {
  long value = 0;
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    const int digit = text[pos] - '0';
    // The limit is tested before multiplying, as signed overflow is undefined. Once at LONG_MAX
    // the value stays there while the remaining digits are consumed.
    value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
  }
  return value;
}

// The number of kB after "name:" on a line of its own; -1 when absent or malformed.
long FieldKb(std::string_view meminfo, std::string_view name) {
  std::size_t line = 0;
  while (line < meminfo.size()) {
    std::size_t end = meminfo.find('\n', line);
    if (end == std::string_view::npos) end = meminfo.size();
    const std::string_view text = meminfo.substr(line, end - line);
    // The colon must follow the name at once, so a longer field name with the same beginning does
    // not match.
    if (text.size() > name.size() && text.substr(0, name.size()) == name && text[name.size()] == ':') {
      std::size_t pos = name.size() + 1;
      while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
      if (pos == text.size() || !IsDigit(text[pos])) return -1;
      return ReadNumber(text, pos);
    }
    line = end + 1;
  }
  return -1;
}

// FieldKb's -1 becomes 0; otherwise the result rounds down, so 2047 kB gives 1.
long KbToMb(long kb) { return kb < 0 ? 0 : kb >> 10; }

}  // namespace

OsVersion ParseOsRelease(std::string_view release) {
  long parts[3] = {0, 0, 0};
  std::size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    if (pos >= release.size() || !IsDigit(release[pos])) break;
    parts[i] = ReadNumber(release, pos);
    // Parsing stops unless a dot follows: "5.x" gives 5, 0, 0.
    if (pos >= release.size() || release[pos] != '.') break;
    ++pos;
  }
  return {parts[0], parts[1], parts[2]};
}

MemoryFacts ParseMemInfo(std::string_view meminfo) {
  return {KbToMb(FieldKb(meminfo, "MemTotal")), KbToMb(FieldKb(meminfo, "MemAvailable"))};
}

}  // namespace zant::kernel_impl
