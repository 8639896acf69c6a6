// The phoenix: a bomb in stages. Stage 0 breaks at the clicked chip at once, every further
// stage one delay later, under one emitter; the field holds still while it burns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/timer.h"
#include "scenes/game/depots/bonus_base.h"
#include "scenes/game/depots/depot_xml.h"

namespace zant {
class AEmitter;
}

class CPhoenixBonus : public ABonus {
public:
  CPhoenixBonus(const zant::CXmlNode& element, int value);
  CPhoenixBonus(const CPhoenixBonus& prototype, IBonusDataSource* data_source);
  ~CPhoenixBonus() override;

  bool CanApplyAt(int cell) override;
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int layer) override;
  // Every stage's ready cells around cell, stage by stage: a cell in two stages is listed twice.
  void GetAffectedCells(int cell, std::vector<int>& cells) override;
  bool IsBusy() const override { return IsActive(); }
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

  int GetStage() const { return _stage; }

private:
  // False when there is no such stage.
  bool RunStage(int stage);

  int _target = -1;
  std::string _expl_alias;
  std::vector<std::vector<CellPower>> _stages;  // by position among the Shape children
  int _stage_delay_ms = 0;
  std::shared_ptr<zant::AEmitter> _emitter;
  zant::core::timer _stage_timer;
  int _stage = 0;
};
