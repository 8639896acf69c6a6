/*
 * Fills a check box description from its kind element: the required Box and Check parts go through
 * one shared reader, then come the optional sounds.
 */
#include <string>

#include "core/failure.h"
#include "resources/GuiCheckBoxDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"
#include "xml/XmlField.h"

namespace zant {

namespace {

void ReadCheckBoxPart(const CXmlNode& node, std::string& sprite, core::vec2& size, core::vec2& offset) {
  // ReadFields leaves the field of an absent attribute alone, so a reused description would keep
  // old values without these resets.
  sprite.clear();
  size = core::vec2();
  offset = core::vec2();
  node.ReadFields({XmlField::Text("sprite", sprite), XmlField::Float("width", size.x),
                   XmlField::Float("height", size.y), XmlField::Vec2("offset", offset)});
}

}  // namespace

void ParseCheckBoxKind(const CXmlNode& node, GuiCheckBoxDesc& desc) {
  const CXmlNode box_node = node.GetChild("Box");
  ZANT_VERIFY(box_node.IsValid());
  ReadCheckBoxPart(box_node, desc.box_sprite, desc.box_size, desc.box_offset);

  const CXmlNode check_node = node.GetChild("Check");
  // Box has already been stored by now, so a failure here leaves the description partly filled.
  ZANT_VERIFY(check_node.IsValid());
  ReadCheckBoxPart(check_node, desc.check_sprite, desc.check_size, desc.check_offset);

  // Read whether or not the child exists, so no Sound clears both.
  desc.hover_sound.clear();
  desc.pressed_sound.clear();
  node.ReadChildFields("Sound",
                       {XmlField::Text("hover", desc.hover_sound), XmlField::Text("pressed", desc.pressed_sound)});
}

}  // namespace zant
