// The star: breaks every ready chip of the clicked chip's colour, in a wave from the clicked
// chip: the farthest explodes after the full duration, each breaks a fixed time after its
// explosion. Busy while it runs; its explosions live in the field's list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/timer.h"
#include "scenes/game/depots/bonus_base.h"

class CStarBonus : public ABonus {
public:
  struct Hit {
    enum State { WAITING = 0, EXPLODING = 1, DONE = 2 };
    int cell = -1;
    int state = WAITING;
    zant::core::timer timer;
  };

  CStarBonus(const zant::CXmlNode& element, int value);
  CStarBonus(const CStarBonus& prototype, IBonusDataSource* data_source);

  bool CanApplyAt(int cell) override;
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int /*layer*/) override {}
  // Every ready chip (not a prize ball) of the cell's colour, in index order.
  void GetAffectedCells(int cell, std::vector<int>& cells) override;
  bool IsBusy() const override { return IsActive(); }
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

  const std::vector<Hit>& GetHits() const { return _hits; }

private:
  std::string _expl_alias;
  int _expl_delay_ms = 1000;
  int _target = -1;
  int _duration_ms = 1000;
  std::vector<Hit> _hits;
};
