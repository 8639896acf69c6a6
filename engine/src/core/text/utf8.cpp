/*
 * Converts between UTF-8 bytes and code points, and counts, indexes, appends and pops characters
 * in a string. Malformed text is tolerated, not rejected: stepping relies on the lead byte alone,
 * and decoding does not check that the bytes after it are continuations. Offsets are in bytes,
 * indexes in characters.
 */
#include "core/utf8.h"

namespace zant::core {

namespace {

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

// The result is at least 1 even for a stray continuation byte or 0xFE/0xFF, so loops stepping by
// it always end.
unsigned utf8_lead_length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  if (lead < 0xFE) return 6;
  return 1;
}

// Needs room for four bytes. 0x20AC becomes E2 82 AC; a value above 0x1FFFFF writes nothing and
// returns 0, so utf8_append leaves the text unchanged.
unsigned utf8_encode(uint32_t code_point, char* out) {
  if (code_point < 0x80) {
    out[0] = static_cast<char>(code_point);
    return 1;
  }
  if (code_point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code_point >> 6));
    out[1] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 2;
  }
  if (code_point < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code_point >> 12));
    out[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 3;
  }
  if (code_point <= 0x1FFFFF) {
    out[0] = static_cast<char>(0xF0 | (code_point >> 18));
    out[1] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 4;
  }
  return 0;
}

uint32_t utf8_get(const char* p, const char* end) {
  if (p >= end) return 0;
  const unsigned char lead = static_cast<unsigned char>(*p);
  if (lead < 0x80) return lead;
  const unsigned length = utf8_lead_length(lead);
  // The lead keeps the bits below its length marker; a stray continuation byte or
  // 0xFE/0xFF keeps its low six.
  uint32_t code_point = lead & (length == 1 ? 0x3Fu : 0x7Fu >> length);
  // A sequence cut off by the end yields the bits read so far: E2 82 alone gives 0x82.
  for (unsigned i = 1; i < length && p + i < end; ++i)
    code_point = (code_point << 6) | (static_cast<unsigned char>(p[i]) & 0x3Fu);
  return code_point;
}

uint32_t utf8_get(const std::string& text, size_t offset) {
  if (offset >= text.size()) return 0;
  return utf8_get(text.data() + offset, text.data() + text.size());
}

unsigned utf8_length(const std::string& text) {
  unsigned count = 0;
  for (size_t i = 0; i < text.size(); i += utf8_lead_length(static_cast<unsigned char>(text[i]))) ++count;
  return count;
}

uint32_t utf8_at(const std::string& text, unsigned index) {
  size_t i = 0;
  // An index beyond the last character leaves i at or past the size, for which utf8_get answers 0.
  for (; i < text.size() && index > 0; --index) i += utf8_lead_length(static_cast<unsigned char>(text[i]));
  return utf8_get(text, i);
}

void utf8_append(std::string& text, uint32_t code_point) {
  char bytes[4];
  text.append(bytes, utf8_encode(code_point, bytes));
}

uint32_t utf8_pop_back(std::string& text) {
  if (text.empty()) return 0;
  size_t start = text.size() - 1;
  while (start > 0 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
  const uint32_t code_point = utf8_get(text, start);
  text.erase(start);
  return code_point;
}

}  // namespace zant::core
