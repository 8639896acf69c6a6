// The hammer: breaks the one chip the player clicks, in the first update after the click.
#pragma once

#include <string>

#include "scenes/game/depots/bonus_base.h"

class CHammerBonus : public ABonus {
public:
  CHammerBonus(const zant::CXmlNode& element, int value);
  CHammerBonus(const CHammerBonus& prototype, IBonusDataSource* data_source);

  bool CanApplyAt(int cell) override;
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int /*layer*/) override {}
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

private:
  int _target = -1;
  std::string _expl_alias;
};
