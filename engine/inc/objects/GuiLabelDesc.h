// The label description of the GUI controls and kinds: a text alias, a text style and an
// angle, read from a control's or caption's attributes.
#pragma once

#include <string>

#include "xml/CXmlNode.h"

namespace zant {

struct GuiLabelDesc {
  float angle = 0.0f;
  std::string string;  // text alias
  std::string style;   // text style alias
};

// Each of "string", "style" and "angle" replaces the desc's value when present; absent
// ones leave it. A malformed angle reads as the XML wrapper's float reader reads it.
void ParseLabelDesc(GuiLabelDesc& desc, const CXmlNode& node);

}  // namespace zant
