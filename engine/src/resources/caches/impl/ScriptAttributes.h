// The attributes of one script element that a reader asks for, found in one walk over
// the element's attributes, with plain numbers read by std::from_chars (no locale, no
// copy). Text that is not a plain number ("0x" floats, a leading "+" or space, words,
// numbers out of range) goes to the element's own readers, so every reading, odd ones
// included, stays what those readers answer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/rect.h"
#include "core/vec2.h"
#include "xml/CXmlNode.h"

namespace zant::resources_impl {

// A plain decimal number, whole text: what strtod reads it as in the "C" locale.
bool ReadPlainFloat(std::string_view text, float& out);
// [-]digits, or "0x" and hex digits: what the core integer reader makes of it.
bool ReadPlainInt(std::string_view text, int& out);

class ScriptAttributes {
public:
  static constexpr size_t kMostNames = 24;

  // names: the attributes wanted (at most kMostNames), alive as long as this; slot i
  // answers names[i]. An attribute named twice answers its first value, as a lookup does.
  ScriptAttributes(const CXmlNode& node, const std::string_view* names, size_t count);

  const char* Text(size_t slot) const { return _values[slot]; }  // null when absent
  std::string String(size_t slot, const std::string& def = std::string()) const;
  // As CXmlNode's GetAttributeInt, GetAttributeFloat, ... read the same text.
  int Int(size_t slot, int def) const;
  float Float(size_t slot, float def) const;
  bool Bool(size_t slot, bool def) const;
  core::rect Rect(size_t slot, const core::rect& def) const;
  core::vec2 Vec2(size_t slot, const core::vec2& def) const;

private:
  // The element's own reader, with the name as written.
  const char* Name(size_t slot) const { return _names[slot].data(); }

  const CXmlNode& _node;
  const std::string_view* _names;
  const char* _values[kMostNames] = {};
};

}  // namespace zant::resources_impl
