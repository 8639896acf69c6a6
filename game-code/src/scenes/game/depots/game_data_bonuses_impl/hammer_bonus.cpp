/*
 * Breaks one chip: Activate only records the cell, and the first active Update passes it to the
 * data source for destruction, adds an explosion there and ends the bonus.
 */
#include "scenes/game/depots/game_data_bonuses_impl/hammer_bonus.h"

#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/bonus_explosion.h"
#include "xml/CXmlNode.h"

CHammerBonus::CHammerBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value), _expl_alias(element.GetAttribute("expl_alias")) {}

CHammerBonus::CHammerBonus(const CHammerBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source), _expl_alias(prototype._expl_alias) {}

// Without a data source no cell qualifies; the null test has to come first because the cell test
// dereferences the pointer.
bool CHammerBonus::CanApplyAt(int cell) { return _data_source && IsBonusCellReady(*_data_source, cell); }

bool CHammerBonus::Activate(int cell) {
  _target = cell;
  return true;
}

void CHammerBonus::Update(float /*seconds*/) {
  if (!IsActive()) return;
  _data_source->DestroyCells(_target, 1, false);
  AddBonusExplosionAtCell(_target, _expl_alias);
  ABonus::Finish();
}

std::shared_ptr<IBonus> CHammerBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CHammerBonus>(*this, data_source);
}
