#include "resources/GuiPanelDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"

namespace zant {

void ParsePanelPart(const CXmlNode& node, GuiPanelPart& part) {
  part.tex_rect = node.GetAttributeRect("tex_rect", core::rect());
  part.flags = (node.GetAttributeBool("h_flip", false) ? 1 : 0) | (node.GetAttributeBool("v_flip", false) ? 2 : 0);
  part.width = node.GetAttributeFloat("width", part.tex_rect.right - part.tex_rect.left);
  part.height = node.GetAttributeFloat("height", part.tex_rect.bottom - part.tex_rect.top);
}

void ParseCornerPart(const CXmlNode& node, GuiCornerPart& part) {
  ParsePanelPart(node, part);
  part.offset = gui_parsers_impl::ReadKindOffset(node);
}

void ParsePanelKind(const CXmlNode& node, GuiPanelDesc& desc) {
  desc.texture = node.GetAttribute("texture");
  // Bottom before right and left, as the borders have always been read.
  ParsePanelPart(node.GetNode("Borders/Top"), desc.top);
  ParsePanelPart(node.GetNode("Borders/Bottom"), desc.bottom);
  ParsePanelPart(node.GetNode("Borders/Right"), desc.right);
  ParsePanelPart(node.GetNode("Borders/Left"), desc.left);
  ParseCornerPart(node.GetNode("Corners/TopLeft"), desc.top_left);
  ParseCornerPart(node.GetNode("Corners/TopRight"), desc.top_right);
  ParseCornerPart(node.GetNode("Corners/BottomLeft"), desc.bottom_left);
  ParseCornerPart(node.GetNode("Corners/BottomRight"), desc.bottom_right);
  const CXmlNode glass = node.GetChild("Glass");
  desc.glass_rect = glass.GetAttributeRect("tex_rect", core::rect());
  desc.glass_margins = glass.GetAttributeRectLTRB("margins", core::rect());
  desc.tiled = glass.GetAttributeBool("tiled", false);
  desc.open_sound = node.GetChild("Sound").GetAttribute("open");
}

}  // namespace zant
