// Attribute text to numbers without a locale switch or a copy, reading exactly what the
// typed reads (the core text readers, floats in the "C" locale) read: plain numbers take
// std::from_chars, anything else (blanks, "+", hex floats, inf, nan, out of range) the
// C library's own reader of the same text.
#pragma once

#include <string_view>

#include "xml/XmlField.h"

namespace zant::xml_impl {

// (float) strtod of the text in the "C" locale: malformed text reads as 0.
float ReadFloat(std::string_view text);
// core::StringToInt of the text: decimal, or hexadecimal when it holds an "x".
int ReadInt(std::string_view text);
// core::StringToBool of the text.
bool ReadBool(std::string_view text);

// Stores the value the field's kind reads from a present attribute's text.
void StoreField(const XmlField& field, const char* text);

}  // namespace zant::xml_impl
