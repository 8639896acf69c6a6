#include "core/failure.h"
#include "resources/GuiGlyphDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"

namespace zant {

bool ParseButtonMode(const std::string& word, int& mode) {
  mode = CLICK;
  if (word.empty() || word == "CLICK") return true;
  if (word == "LOCK") {
    mode = LOCK;
    return true;
  }
  if (word == "RADIO") {
    mode = RADIO;
    return true;
  }
  return false;
}

void ParseGlyphKind(const CXmlNode& node, GuiGlyphDesc& desc) {
  desc.width = node.GetAttributeFloat("width", 0.0f);
  desc.height = node.GetAttributeFloat("height", 0.0f);
  ParseButtonMode(node.GetAttribute("mode"), desc.mode);

  const CXmlNode sprite_node = node.GetChild("Sprite");
  ZANT_VERIFY(sprite_node.IsValid());
  desc.normal_sprite = sprite_node.GetAttribute("normal");
  desc.disabled_sprite = sprite_node.GetAttribute("disabled");
  desc.hover_sprite = sprite_node.GetAttribute("hover");
  desc.pressed_sprite = sprite_node.GetAttribute("pressed");
  desc.focus_sprite = sprite_node.GetAttribute("focus");
  ZANT_VERIFY(!desc.normal_sprite.empty());

  const CXmlNode sound = node.GetChild("Sound");
  if (sound.IsValid()) {
    desc.hover_sound = sound.GetAttribute("hover");
    desc.pressed_sound = sound.GetAttribute("pressed");
  }
}

bool ParseGlyphPart(const CXmlNode& node, GuiGlyphPart& part) {
  if (!node.IsValid()) return false;
  ParseGlyphKind(node, part);
  part.offset = gui_parsers_impl::ReadKindOffset(node);
  return true;
}

}  // namespace zant
