/*
 * Reads glyph elements into their records and turns mode words into button modes. ParseGlyphPart
 * handles an optional glyph and adds its offset around ParseGlyphKind, which itself insists on a
 * Sprite child with a normal sprite.
 */
#include "core/failure.h"
#include "resources/GuiGlyphDesc.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "utils/gui_parsers/GuiReaders.h"
#include "xml/CXmlNode.h"
#include "xml/XmlField.h"

namespace zant {

bool ParseButtonMode(const std::string& word, int& mode) {
  // Set before any comparison, so an unknown word leaves CLICK along with the false answer. The
  // match is exact: "lock" is unknown.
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
  desc.width = 0.0f;
  desc.height = 0.0f;
  // Must not start as null, because ParseButtonMode takes a std::string and building one from null
  // is undefined.
  const char* mode = "";
  node.ReadFields(
      {XmlField::Float("width", desc.width), XmlField::Float("height", desc.height), XmlField::Chars("mode", mode)});
  ParseButtonMode(mode, desc.mode);

  const CXmlNode sprite_node = node.GetChild("Sprite");
  ZANT_VERIFY(sprite_node.IsValid());
  desc.normal_sprite.clear();
  desc.disabled_sprite.clear();
  desc.hover_sprite.clear();
  desc.pressed_sprite.clear();
  desc.focus_sprite.clear();
  sprite_node.ReadFields({XmlField::Text("normal", desc.normal_sprite), XmlField::Text("hover", desc.hover_sprite),
                          XmlField::Text("pressed", desc.pressed_sprite),
                          XmlField::Text("disabled", desc.disabled_sprite),
                          XmlField::Text("focus", desc.focus_sprite)});
  // Only the normal sprite is required; the other four may stay empty.
  ZANT_VERIFY(!desc.normal_sprite.empty());

  const CXmlNode sound = node.GetChild("Sound");
  // Without a Sound child the earlier sounds are kept; with one, an attribute it lacks ends up
  // empty.
  if (sound.IsValid()) {
    desc.hover_sound.clear();
    desc.pressed_sound.clear();
    sound.ReadFields({XmlField::Text("hover", desc.hover_sound), XmlField::Text("pressed", desc.pressed_sound)});
  }
}

bool ParseGlyphPart(const CXmlNode& node, GuiGlyphPart& part) {
  if (!node.IsValid()) return false;
  ParseGlyphKind(node, part);
  part.offset = gui_parsers_impl::ReadKindOffset(node);
  return true;
}

}  // namespace zant
