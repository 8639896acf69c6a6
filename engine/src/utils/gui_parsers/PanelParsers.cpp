/*
 * Fills a panel record from its XML node: texture, four borders, four corners, the glass area and
 * the opening sound. Borders and corners share one reader for texture rectangle, flips and size,
 * and a corner adds an offset. A path that matches nothing gives an invalid node, from which no
 * field is read, so such a part is reset to its defaults.
 */
#include <cstdint>

#include "resources/GuiPanelDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"
#include "xml/XmlField.h"

namespace zant {

void ParsePanelPart(const CXmlNode& node, GuiPanelPart& part) {
  part.tex_rect = core::rect();
  bool h_flip = false;
  bool v_flip = false;
  float width = 0.0f;
  float height = 0.0f;
  // Bit n of the result stands for field n of this list, counted from 0, so width answers to 8 and
  // height to 16. Reordering the list means changing the masks below.
  const uint64_t found = node.ReadFields({XmlField::Rect("tex_rect", part.tex_rect), XmlField::Bool("h_flip", h_flip),
                                          XmlField::Bool("v_flip", v_flip), XmlField::Float("width", width),
                                          XmlField::Float("height", height)});
  // Both flips together give 3.
  part.flags = (h_flip ? 1 : 0) | (v_flip ? 2 : 0);
  // Without a size of its own a part is drawn at its texture rectangle's size.
  part.width = found & 8 ? width : part.tex_rect.right - part.tex_rect.left;
  // With top 10, bottom 26 and no height attribute the part is 16 high.
  part.height = found & 16 ? height : part.tex_rect.bottom - part.tex_rect.top;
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
  // A missing attribute stores nothing, so the defaults must be in place before the read.
  desc.glass_rect = core::rect();
  desc.glass_margins = core::rect();
  desc.tiled = false;
  node.ReadChildFields("Glass",
                       {XmlField::Rect("tex_rect", desc.glass_rect), XmlField::RectLTRB("margins", desc.glass_margins),
                        XmlField::Bool("tiled", desc.tiled)});
  desc.open_sound = node.GetChild("Sound").GetAttribute("open");
}

}  // namespace zant
