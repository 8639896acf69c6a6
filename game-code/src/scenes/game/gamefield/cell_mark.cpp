/*
 * Keeps up to two sprites for one mark and draws either of them at the marked cell and its extra
 * cells. Make loads the sprites and unsets the mark, SetCell places it, and Render draws the
 * sprite the caller asks for. SetCell drops the extra cells whenever the cell changes, so
 * SetExtraCells has to come after it.
 */
#include "scenes/game/gamefield/cell_mark.h"

#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_level.h"

namespace {

std::shared_ptr<zant::CSprite> MakeMarkSprite(const std::string& alias) {
  if (alias.empty() || !zant::resources::sprites.Get() || !zant::resources::sprites->HasSprite(alias)) return nullptr;
  auto sprite =
      std::make_shared<zant::CSprite>(zant::resources::sprites->GetSprite(alias), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  // Marks are drawn at cell centres: a corner hot spot moves to the middle of a cell.
  const zant::core::vec2& hot = sprite->GetHotSpot();
  // Only a hot spot at exactly (0, 0) is replaced; a sprite that brings its own keeps it. A cell
  // of 64 by 48 gives (32, 24).
  if (hot.x == 0.0f && hot.y == 0.0f && GetCommonDepot()) {
    sprite->SetHotSpot(GetCommonDepot()->cell_w / 2.0f, GetCommonDepot()->cell_h / 2.0f);
  }
  return sprite;
}

void RestartSprite(const std::shared_ptr<zant::CSprite>& sprite) {
  if (!sprite) return;
  if (sprite->HasAnimation()) sprite->PlayAnimation();
}

}  // namespace

void CCellMark::Make(const std::string& alias, const std::string& second_alias) {
  _sprite = MakeMarkSprite(alias);
  _second_sprite = MakeMarkSprite(second_alias);
  Clear();
}

void CCellMark::SetCell(int cell) {
  // Repeating the cell, as a resting pointer does each frame, must neither restart the animations
  // nor drop the extra cells.
  if (cell == _cell) return;
  _extra_cells.clear();
  const CLevelDepot* level = GetLevelDepot();
  // The sign is tested before the cast, since -1 as unsigned would be a huge index.
  if (cell >= 0 && level && static_cast<unsigned>(cell) < level->_cell_count) {
    _cell = cell;
    RestartSprite(_sprite);
    RestartSprite(_second_sprite);
  } else {
    _cell = -1;
  }
}

void CCellMark::Clear() {
  _cell = -1;
  _extra_cells.clear();
}

void CCellMark::Update(float dt) {
  if (_sprite) _sprite->Update(dt);
  if (_second_sprite) _second_sprite->Update(dt);
}

void CCellMark::Render(bool second) const {
  const std::shared_ptr<zant::CSprite>& sprite = second ? _second_sprite : _sprite;
  const CLevelDepot* level = GetLevelDepot();
  if (!_visible || _cell == -1 || !sprite || !level) return;
  // One sprite serves all the cells: it is moved and drawn once for each. The extra cells are not
  // checked when they are set, so a bad index is skipped here.
  const auto draw_at = [&](int cell) {
    float x = 0.0f, y = 0.0f;
    if (cell < 0 || !level->GetCellCenterXY(static_cast<unsigned>(cell), x, y)) return;
    sprite->SetPosition(x, y);
    sprite->Render();
  };
  draw_at(_cell);
  for (int cell : _extra_cells) draw_at(cell);
}
