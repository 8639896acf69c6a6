// UTF-8 helpers for the engine's narrow strings. Lengths come from the lead byte alone;
// continuation bytes are not validated, but no helper reads outside its text: a
// character cut short by the end of the text folds only the bytes that exist.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zant::core {

// Bytes of the character that starts with lead: 0x00-0xBF 1, 0xC0-0xDF 2, 0xE0-0xEF 3,
// 0xF0-0xF7 4, 0xF8-0xFB 5, 0xFC-0xFD 6, 0xFE-0xFF 1.
unsigned utf8_lead_length(unsigned char lead);

// Writes 1 to 4 bytes into out (room for 4 needed) and answers their count; a code point
// above 0x1FFFFF writes nothing and answers 0.
unsigned utf8_encode(uint32_t code_point, char* out);

// The code point of the character starting at p, reading no further than end; 0 when
// p is at or past end.
uint32_t utf8_get(const char* p, const char* end);
// The same for the character starting at byte offset in text.
uint32_t utf8_get(const std::string& text, size_t offset);

// Number of characters; a cut last character counts as one.
unsigned utf8_length(const std::string& text);
// Code point of the character with that index; 0 when index is not below the length.
uint32_t utf8_at(const std::string& text, unsigned index);

void utf8_append(std::string& text, uint32_t code_point);
// Removes the last character and answers its code point; an empty text gives 0.
uint32_t utf8_pop_back(std::string& text);

// Moves position back by one character: one byte, then over continuation bytes
// (10xxxxxx); never before begin. For string iterators and char pointers alike.
template <class Iterator>
Iterator utf8_prev(Iterator position, Iterator begin) {
  if (position == begin) return position;
  --position;
  while (position != begin && (static_cast<unsigned char>(*position) & 0xC0) == 0x80) --position;
  return position;
}

}  // namespace zant::core
