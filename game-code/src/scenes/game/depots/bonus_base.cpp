#include "scenes/game/depots/bonus_base.h"

#include "xml/CXmlNode.h"

ABonus::ABonus(const zant::CXmlNode& element, int value) : _value(value) { LoadSettings(element); }

ABonus::ABonus(const ABonus& prototype, IBonusDataSource* data_source)
    : IBonus(),
      _data_source(data_source),
      _sound(prototype._sound),
      _cursor(prototype._cursor),
      _dest_offset(prototype._dest_offset),
      _start_cursor_offset(prototype._start_cursor_offset),
      _value(prototype._value),
      _render_layer(prototype._render_layer) {}

void ABonus::LoadSettings(const zant::CXmlNode& element) {
  _sound = element.GetAttribute("sound");
  _cursor = element.GetAttribute("cursor");
  _dest_offset = element.GetAttributeVec2("dest_offset", zant::core::vec2());
  _start_cursor_offset = element.GetAttributeVec2("start_cursor_offset", zant::core::vec2());
  // Only "field" draws under the chips' layer; anything else, missing included, over the scene.
  _render_layer = element.GetAttribute("render_over") == "field" ? BONUS_LAYER_FIELD : BONUS_LAYER_SCENE;
}
