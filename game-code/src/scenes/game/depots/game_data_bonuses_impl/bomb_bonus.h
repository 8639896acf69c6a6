// The bomb: breaks the ready cells of its shape around the clicked chip, in the first update
// after the click.
#pragma once

#include <string>
#include <vector>

#include "scenes/game/depots/bonus_base.h"
#include "scenes/game/depots/depot_xml.h"

class CBombBonus : public ABonus {
public:
  CBombBonus(const zant::CXmlNode& element, int value);
  CBombBonus(const CBombBonus& prototype, IBonusDataSource* data_source);

  bool CanApplyAt(int cell) override;
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int /*layer*/) override {}
  // The ready cells of the shape around cell, in shape order; the cell itself only when
  // the shape holds it.
  void GetAffectedCells(int cell, std::vector<int>& cells) override;
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

private:
  int _target = -1;
  std::string _expl_alias;
  std::vector<CellPower> _shape;
};
