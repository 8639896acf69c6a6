#include "user/uuid_text.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kUuidTextLength = 36;

bool IsUuidHyphenAt(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

int UuidHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string UuidToText(const boost::uuids::uuid& uuid) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(kUuidTextLength);
  std::size_t byte = 0;
  for (const uint8_t value : uuid) {
    if (byte == 4 || byte == 6 || byte == 8 || byte == 10) text.push_back('-');
    text.push_back(kDigits[value >> 4]);
    text.push_back(kDigits[value & 0x0F]);
    ++byte;
  }
  return text;
}

bool ParseUuidText(std::string_view text, boost::uuids::uuid& uuid) {
  if (text.size() != kUuidTextLength) return false;
  boost::uuids::uuid parsed{};
  std::size_t digit = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsUuidHyphenAt(i)) {
      if (text[i] != '-') return false;
      continue;
    }
    const int value = UuidHexDigit(text[i]);
    if (value < 0) return false;
    uint8_t& out = parsed.data[digit / 2];
    out = static_cast<uint8_t>(digit % 2 == 0 ? value << 4 : out | value);
    ++digit;
  }
  uuid = parsed;
  return true;
}
