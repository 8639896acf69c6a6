/*
 * Converts a uuid between its 16 bytes and its 36-character text. Writer and reader share one
 * table of digit positions, so their layouts cannot drift apart. The writer gives lowercase
 * digits, while the reader takes either case through a lookup table.
 */
#include "user/uuid_text.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kUuidTextLength = 36;
// Where each byte's two digits start in the text.
constexpr std::size_t kUuidByteAt[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

// Hex digit values by character; 0xFF for anything else. Built once: the hiscores file reads
// a uuid per entry.
struct UuidHexTable {
  uint8_t value[256];
  constexpr UuidHexTable() : value() {
    // Everything is marked invalid first, then the three digit ranges overwrite their own entries;
    // this loop has to stay ahead of them.
    for (int c = 0; c < 256; ++c) value[c] = 0xFF;
    for (int c = '0'; c <= '9'; ++c) value[c] = static_cast<uint8_t>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c) value[c] = static_cast<uint8_t>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c) value[c] = static_cast<uint8_t>(c - 'A' + 10);
  }
};
constexpr UuidHexTable kUuidHex;

}  // namespace

std::string UuidToText(const boost::uuids::uuid& uuid) {
  std::string text;
  AppendUuidText(text, uuid);
  return text;
}

void AppendUuidText(std::string& text, const boost::uuids::uuid& uuid) {
  static const char kDigits[] = "0123456789abcdef";
  const std::size_t start = text.size();
  // Filling with hyphens first leaves them standing at 8, 13, 18 and 23, where no digit is
  // written. The pointer is taken afterwards because growing the string may move its buffer.
  text.append(kUuidTextLength, '-');
  char* const out = &text[start];
  for (std::size_t byte = 0; byte < 16; ++byte) {
    out[kUuidByteAt[byte]] = kDigits[uuid.data[byte] >> 4];
    out[kUuidByteAt[byte] + 1] = kDigits[uuid.data[byte] & 0x0F];
  }
}

bool ParseUuidText(std::string_view text, boost::uuids::uuid& uuid) {
  if (text.size() != kUuidTextLength || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
    return false;
  }
  boost::uuids::uuid parsed{};
  for (std::size_t byte = 0; byte < 16; ++byte) {
    // Plain char may be signed, so without the cast a byte above 127 could index before the table.
    const uint8_t high = kUuidHex.value[static_cast<unsigned char>(text[kUuidByteAt[byte]])];
    const uint8_t low = kUuidHex.value[static_cast<unsigned char>(text[kUuidByteAt[byte] + 1])];
    if ((high | low) == 0xFF || high > 15 || low > 15) return false;
    parsed.data[byte] = static_cast<uint8_t>(high << 4 | low);
  }
  uuid = parsed;
  return true;
}
