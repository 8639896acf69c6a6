/*
 * Carries the shared life of a bonus: settings are read once into a prototype, copies take them
 * over with a data source, and each copy goes from Apply to Finish. The kinds supply only the cell
 * test and the start.
 */
#include "scenes/game/depots/bonus_base.h"

#include "scenes/game/depots/bonus_data_source.h"
#include "systems/ICursor.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

ABonus::ABonus(const zant::CXmlNode& element, int value) : _value(value) { LoadSettings(element); }

// The active flag is not copied, so a copy starts idle even when its source is running.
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

bool ABonus::CanApply(int cell) {
  // Cell -1 skips the field's check, which would fail it, and leaves the decision to the kind.
  return _data_source && (cell == -1 || _data_source->IsCellValid(cell)) && CanApplyAt(cell);
}

bool ABonus::Apply(int cell) {
  // Activate comes last because it may change the field; a refusal leaves the bonus inactive and
  // silent.
  if (!CanApply(cell) || _active || !Activate(cell)) return false;
  if (!_sound.empty() && zant::engine::media.Get()) zant::engine::media->PlaySound(_sound);
  _active = true;
  return true;
}

void ABonus::Finish() {
  if (!_cursor.empty() && zant::engine::cursor.Get()) zant::engine::cursor->RestoreDefaultCursor();
  _active = false;
}
