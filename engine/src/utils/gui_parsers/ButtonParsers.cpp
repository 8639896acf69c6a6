/*
 * Fills a button description from its kind element, leaving the panel, glyph and label to their
 * own parsers. The glyph is parsed before the mode, sounds and size because each of these can fall
 * back on it.
 */
#include "resources/GuiButtonDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

constexpr uint32_t kCaptionDisabledColor = 0xFF808080;

// Without the element the label and offset keep what they held, while the three colors are written
// in either case.
void ParseButtonCaption(const CXmlNode& node, GuiCaptionDesc& caption) {
  caption.present = node.IsValid();
  if (caption.present) {
    ParseLabelDesc(caption.label, node);
    caption.offset = gui_parsers_impl::ReadKindOffset(node);
  }
  // An absent Color (or caption) reads its defaults all the same.
  const CXmlNode color = node.GetChild("Color");
  caption.hover_color = color.GetAttributeHex("hover", 0);
  caption.pressed_color = color.GetAttributeHex("pressed", 0);
  caption.disabled_color = color.GetAttributeHex("disabled", kCaptionDisabledColor);
}

}  // namespace

void ParseButtonKind(const CXmlNode& node, GuiButtonDesc& desc) {
  desc.size = gui_parsers_impl::ReadKindSize(node);
  desc.color_ani_steps = node.GetAttributeInt("color_ani_steps", 20);

  const CXmlNode panel = node.GetChild("Panel");
  desc.has_panel = panel.IsValid();
  if (desc.has_panel) {
    ParsePanelKind(panel, desc.panel);
    desc.panel_offset = gui_parsers_impl::ReadKindOffset(panel);
  }

  const CXmlNode glyph = node.GetChild("Glyph");
  desc.has_glyph = glyph.IsValid();
  if (desc.has_glyph) {
    ParseGlyphKind(glyph, desc.glyph);
    desc.glyph_offset = gui_parsers_impl::ReadKindOffset(glyph);
  }

  // A mode attribute that is present, even empty, wins over the glyph's.
  desc.mode = CLICK;
  std::string mode;
  // With a LOCK glyph, no mode attribute gives LOCK, but an unknown word gives CLICK, since
  // ParseButtonMode resets the mode before it compares.
  if (node.QueryAttribute("mode", mode))
    ParseButtonMode(mode, desc.mode);
  else if (desc.has_glyph)
    desc.mode = desc.glyph.mode;

  ParseButtonCaption(node.GetChild("Caption"), desc.caption);
  ParseButtonCaption(node.GetChild("Caption2"), desc.caption2);

  const CXmlNode sound = node.GetChild("Sound");
  // A Sound element replaces both glyph sounds, even when it carries just one attribute. With
  // neither Sound nor glyph the fields stay as they were.
  if (sound.IsValid()) {
    desc.hover_sound = sound.GetAttribute("hover");
    desc.pressed_sound = sound.GetAttribute("pressed");
  } else if (desc.has_glyph) {
    desc.hover_sound = desc.glyph.hover_sound;
    desc.pressed_sound = desc.glyph.pressed_sound;
  }

  // The glyph's size is taken only when both sides are 0: a width of 40 without a height stays
  // (40, 0).
  if (desc.has_glyph && desc.size.x == 0.0f && desc.size.y == 0.0f)
    desc.size = core::vec2(desc.glyph.width, desc.glyph.height);
}

}  // namespace zant
