/*
 * Turns base64 text into bytes by gathering four 6-bit values into 24 bits at a time, and hands
 * the result over only when the whole text is valid, so a failure leaves the caller's bytes as
 * they were.
 */
#include "platform/particles/Base64.h"

#include <utility>

namespace zant::platform {

namespace {

int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

bool DecodeBase64(std::string_view text, std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  int padding = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int value = Sextet(c);
    if (value < 0 || padding > 0) return false;  // nothing may follow the padding
    bits = (bits << 6) | static_cast<uint32_t>(value);
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(bits >> 16));
      out.push_back(static_cast<uint8_t>(bits >> 8));
      out.push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // One leftover character holds only 6 bits, too few for a byte. Padding may be left out, but
  // when present it must complete the last group of four.
  if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) return false;
  // Two characters carry 12 bits, of which the low 4 are dropped: "TQ==" gives 19 * 64 + 16 =
  // 1232, and 1232 >> 4 = 77, the letter M.
  if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<uint8_t>(bits >> 10));
    out.push_back(static_cast<uint8_t>(bits >> 2));
  }
  bytes = std::move(out);
  return true;
}

}  // namespace zant::platform
