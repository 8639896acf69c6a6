/*
 * Destroys the ready chips that share the clicked chip's type, in a wave that spreads outwards
 * from it. Activate collects the cells and gives each a timer set by its distance from the click.
 * Update then takes each hit from WAITING to EXPLODING, when the explosion is added, and to DONE,
 * when the chip is destroyed. The bonus finishes once every hit is DONE.
 */
#include "scenes/game/depots/game_data_bonuses_impl/star_bonus.h"

#include <cmath>

#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/bonus_explosion.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_settings.h"
#include "scenes/game/depots/game_data_level.h"
#include "systems/ICursor.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

CStarBonus::CStarBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value),
      _expl_alias(element.GetAttribute("expl_alias")),
      _expl_delay_ms(ReadBonusMs(element, "expl_delay", 1.0f)),
      _duration_ms(ReadBonusMs(element, "duration", 1.0f)) {}

CStarBonus::CStarBonus(const CStarBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source),
      _expl_alias(prototype._expl_alias),
      _expl_delay_ms(prototype._expl_delay_ms),
      _duration_ms(prototype._duration_ms) {}

bool CStarBonus::CanApplyAt(int cell) { return _data_source && IsBonusCellReadyNotPrize(*_data_source, cell); }

bool CStarBonus::Activate(int cell) {
  _target = cell;
  _hits.clear();
  const CLevelDepot* level = GetLevelDepot();
  if (level) {
    const int colour = _data_source->GetChipType(cell);
    // The clicked cell is not left out: it matches its own type and, at distance 0, is due first.
    for (unsigned i = 0; i < level->_cell_count; ++i) {
      const int at = static_cast<int>(i);
      if (_data_source->GetChipType(at) == colour && IsBonusCellReadyNotPrize(*_data_source, at)) {
        _hits.emplace_back();
        _hits.back().cell = at;
      }
    }
    const zant::core::vec2 origin = level->GetCellCenter(static_cast<unsigned>(cell));
    std::vector<float> distances;
    distances.reserve(_hits.size());
    float largest = 0.0f;
    for (const Hit& hit : _hits) {
      const zant::core::vec2 at = level->GetCellCenter(static_cast<unsigned>(hit.cell));
      const float distance = std::hypot(at.x - origin.x, at.y - origin.y);
      distances.push_back(distance);
      if (distance > largest) largest = distance;
    }
    const int duration = _duration_ms > 0 ? _duration_ms : 0;
    for (size_t i = 0; i < _hits.size(); ++i) {
      // Delays are scaled so that the farthest chip waits the whole duration: distances 0, 50 and
      // 100 with a duration of 1000 ms give 0, 500 and 1000 ms. When the clicked chip is the only
      // hit, largest is 0 and the test avoids dividing by it.
      const double delay = largest > 0.0f ? static_cast<double>(distances[i]) / largest * duration : 0.0;
      _hits[i].timer.Restart(static_cast<uint32_t>(delay));
    }
  }
  if (zant::engine::cursor.Get()) zant::engine::cursor->RestoreDefaultCursor();
  return true;
}

void CStarBonus::Update(float /*seconds*/) {
  if (!IsActive()) return;
  bool running = false;
  for (Hit& hit : _hits) {
    if (hit.state == Hit::WAITING && hit.timer.IsExpired()) {
      AddBonusExplosionAtCell(hit.cell, _expl_alias);
      hit.state = Hit::EXPLODING;
      // The same timer now measures the wait between explosion and destruction: a hit due at 500
      // ms with an explosion delay of 300 ms loses its chip at about 800 ms. The other branch
      // handles that, so the two steps never fall in one update.
      hit.timer.Restart(static_cast<uint32_t>(_expl_delay_ms > 0 ? _expl_delay_ms : 0));
    } else if (hit.state == Hit::EXPLODING && hit.timer.IsExpired()) {
      _data_source->DestroyCells(hit.cell, 1, false);
      hit.state = Hit::DONE;
    }
    if (hit.state != Hit::DONE) running = true;
  }
  // Without a level Activate collects no hits, and the first update ends the bonus with nothing
  // destroyed.
  if (!running) ABonus::Finish();
}

// Lists cells in index order, the clicked one included. The type and readiness tests repeat those
// in Activate; change both together, or the listed cells will no longer match the ones that are
// hit.
void CStarBonus::GetAffectedCells(int cell, std::vector<int>& cells) {
  cells.clear();
  if (!CanApply(cell)) return;
  const CLevelDepot* level = GetLevelDepot();
  if (!level) return;
  const int colour = _data_source->GetChipType(cell);
  for (unsigned i = 0; i < level->_cell_count; ++i) {
    const int at = static_cast<int>(i);
    if (_data_source->GetChipType(at) == colour && IsBonusCellReadyNotPrize(*_data_source, at)) cells.push_back(at);
  }
}

std::shared_ptr<IBonus> CStarBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CStarBonus>(*this, data_source);
}
