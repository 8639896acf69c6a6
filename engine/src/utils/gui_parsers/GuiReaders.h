// Attribute readers the GUI kind parsers share.
#pragma once

#include "core/vec2.h"
#include "xml/CXmlNode.h"
#include "xml/XmlField.h"

namespace zant::gui_parsers_impl {

// (width, height) of the element; 0 each when absent.
inline core::vec2 ReadKindSize(const CXmlNode& node) {
  core::vec2 size;
  node.ReadFields({XmlField::Float("width", size.x), XmlField::Float("height", size.y)});
  return size;
}

inline core::vec2 ReadKindOffset(const CXmlNode& node) {
  core::vec2 offset;
  node.ReadFields({XmlField::Vec2("offset", offset)});
  return offset;
}

// Two numbers, else (0, 0).
core::vec2 ReadVec2OrZero(const CXmlNode& node, const char* name);
// The text as a string variant converted to an integer; 0 when absent.
int ReadVariantInt(const CXmlNode& node, const char* name);

}  // namespace zant::gui_parsers_impl
