/*
 * Overwrites a label description from a node's attributes, offering the present values as the
 * defaults.
 */
#include "objects/GuiLabelDesc.h"

namespace zant {

void ParseLabelDesc(GuiLabelDesc& desc, const CXmlNode& node) {
  node.QueryAttribute("string", desc.string, desc.string);
  node.QueryAttribute("style", desc.style, desc.style);
  desc.angle = node.GetAttributeFloat("angle", desc.angle);
}

}  // namespace zant
