// Attribute readers the GUI kind parsers share.
#pragma once

#include "core/vec2.h"
#include "xml/CXmlNode.h"

namespace zant::gui_parsers_impl {

// (width, height) of the element; 0 each when absent.
inline core::vec2 ReadKindSize(const CXmlNode& node) {
  return {node.GetAttributeFloat("width", 0.0f), node.GetAttributeFloat("height", 0.0f)};
}

inline core::vec2 ReadKindOffset(const CXmlNode& node) { return node.GetAttributeVec2("offset", core::vec2()); }

// Two numbers, else (0, 0).
core::vec2 ReadVec2OrZero(const CXmlNode& node, const char* name);
// The text as a string variant converted to an integer; 0 when absent.
int ReadVariantInt(const CXmlNode& node, const char* name);

}  // namespace zant::gui_parsers_impl
