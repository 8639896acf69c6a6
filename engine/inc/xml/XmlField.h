// One attribute a reader wants from an element, and where its value goes. A reader lists
// its fields in a table and hands it to CXmlNode::ReadFields, which walks the element's
// attributes once instead of looking every name up.
//
// The destination holds the default beforehand: an absent attribute leaves it as it is.
// A present one is read as the typed read of the same kind reads it (GetAttributeInt,
// GetAttributeFloat, ...), malformed text and short lists included, in the "C" locale.
#pragma once

#include <string>
#include <string_view>

#include "core/point.h"
#include "core/rect.h"
#include "core/vec2.h"

namespace zant {

struct XmlField {
  enum class Kind : unsigned char {
    Text,      // std::string
    Chars,     // const char*: the document's own text, valid while the document lives
    Int,       // int, as GetAttributeInt
    Hex,       // unsigned, as GetAttributeHex (unreadable text keeps the default)
    Float,     // float, as GetAttributeFloat
    Bool,      // bool, as GetAttributeBool
    Rect,      // core::rect, as GetAttributeRect
    IntRect,   // core::int_rect
    RectLTRB,  // core::rect
    Vec2,      // core::vec2
    Size,      // core::int_size
    Point,     // core::point
    Scale,     // core::vec2, one number for both axes or two
  };

  const char* name;
  Kind kind;
  void* out;

  static XmlField Text(const char* name, std::string& out) { return {name, Kind::Text, &out}; }
  static XmlField Chars(const char* name, const char*& out) { return {name, Kind::Chars, &out}; }
  static XmlField Int(const char* name, int& out) { return {name, Kind::Int, &out}; }
  static XmlField Hex(const char* name, unsigned& out) { return {name, Kind::Hex, &out}; }
  static XmlField Float(const char* name, float& out) { return {name, Kind::Float, &out}; }
  static XmlField Bool(const char* name, bool& out) { return {name, Kind::Bool, &out}; }
  static XmlField Rect(const char* name, core::rect& out) { return {name, Kind::Rect, &out}; }
  static XmlField IntRect(const char* name, core::int_rect& out) { return {name, Kind::IntRect, &out}; }
  static XmlField RectLTRB(const char* name, core::rect& out) { return {name, Kind::RectLTRB, &out}; }
  static XmlField Vec2(const char* name, core::vec2& out) { return {name, Kind::Vec2, &out}; }
  static XmlField Size(const char* name, core::int_size& out) { return {name, Kind::Size, &out}; }
  static XmlField Point(const char* name, core::point& out) { return {name, Kind::Point, &out}; }
  static XmlField Scale(const char* name, core::vec2& out) { return {name, Kind::Scale, &out}; }
};

// The number readers the fields use, for pieces of a text a caller cuts itself: what
// core::StringToInt, and core::StringToFloat in the "C" locale, read of the piece alone.
int ReadXmlInt(std::string_view text);
float ReadXmlFloat(std::string_view text);

}  // namespace zant
