/*
 * Breaks a pattern of cells around a clicked chip. The pattern is read from the settings into the
 * prototype and copied to each clone along with the explosion's name. Activate only remembers the
 * target; the next Update while active does all the breaking, shows the explosion and finishes the
 * bonus.
 */
#include "scenes/game/depots/game_data_bonuses_impl/bomb_bonus.h"

#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/bonus_explosion.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_shape_cell.h"
#include "xml/CXmlNode.h"

CBombBonus::CBombBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value), _expl_alias(element.GetAttribute("expl_alias")) {
  LoadCellPowerList(element.GetChild("Shape"), _shape);
}

CBombBonus::CBombBonus(const CBombBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source), _expl_alias(prototype._expl_alias), _shape(prototype._shape) {}

bool CBombBonus::CanApplyAt(int cell) { return _data_source && IsBonusCellReady(*_data_source, cell); }

bool CBombBonus::Activate(int cell) {
  _target = cell;
  return true;
}

void CBombBonus::Update(float /*seconds*/) {
  if (!IsActive()) return;
  // One entry after the other: an earlier break can leave a later entry's cell empty.
  for (const CellPower& entry : _shape) {
    const int cell = BonusShapeCell(_target, entry);
    if (IsBonusCellReady(*_data_source, cell)) _data_source->DestroyCells(cell, entry.power, false);
  }
  // There is one explosion, at the target, however many cells of the shape were ready.
  AddBonusExplosionAtCell(_target, _expl_alias);
  ABonus::Finish();
}

// Keep the offsets and the readiness test in step with Update, or the listed cells will differ
// from those broken. Nothing breaks between entries here, so a cell the shape holds twice is
// listed twice.
void CBombBonus::GetAffectedCells(int cell, std::vector<int>& cells) {
  cells.clear();
  if (!CanApply(cell)) return;
  for (const CellPower& entry : _shape) {
    const int shape_cell = BonusShapeCell(cell, entry);
    if (IsBonusCellReady(*_data_source, shape_cell)) cells.push_back(shape_cell);
  }
}

std::shared_ptr<IBonus> CBombBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CBombBonus>(*this, data_source);
}
