#include "scenes/game/depots/game_data_bonuses_impl/bomb_bonus.h"

#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/bonus_explosion.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_level.h"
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

int CBombBonus::ShapeCell(int cell, const CellPower& entry) {
  const CLevelDepot* level = GetLevelDepot();
  int column = 0;
  int row = 0;
  if (!level || cell < 0 || !level->GetCellCoordsXY(static_cast<unsigned>(cell), column, row)) return -1;
  // In 64 bits: a shape's offsets come from a file and may be anything.
  const long long x = static_cast<long long>(column) + entry.dx;
  const long long y = static_cast<long long>(row) + entry.dy;
  if (x < 0 || y < 0 || x >= level->_field_width || y >= level->_field_height) return -1;
  return level->GetCellIndex(static_cast<int>(x), static_cast<int>(y));
}

void CBombBonus::Update(float /*seconds*/) {
  if (!IsActive()) return;
  // One entry after the other: an earlier break can leave a later entry's cell empty.
  for (const CellPower& entry : _shape) {
    const int cell = ShapeCell(_target, entry);
    if (IsBonusCellReady(*_data_source, cell)) _data_source->DestroyCells(cell, entry.power, false);
  }
  AddBonusExplosionAtCell(_target, _expl_alias);
  ABonus::Finish();
}

void CBombBonus::GetAffectedCells(int cell, std::vector<int>& cells) {
  cells.clear();
  if (!CanApply(cell)) return;
  for (const CellPower& entry : _shape) {
    const int shape_cell = ShapeCell(cell, entry);
    if (IsBonusCellReady(*_data_source, shape_cell)) cells.push_back(shape_cell);
  }
}

std::shared_ptr<IBonus> CBombBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CBombBonus>(*this, data_source);
}
