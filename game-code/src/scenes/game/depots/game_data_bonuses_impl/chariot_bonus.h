// The chariot: an emitter drives across the clicked chip's row from beyond its first valid
// cell to beyond its last, breaking every chip at rest its kill point passes. The field holds
// still while it runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/vec2.h"
#include "kernel/IChannel.h"
#include "scenes/game/depots/bonus_base.h"

namespace zant {
class AEmitter;
}

class CChariotBonus : public ABonus {
public:
  CChariotBonus(const zant::CXmlNode& element, int value);
  CChariotBonus(const CChariotBonus& prototype, IBonusDataSource* data_source);
  ~CChariotBonus() override;

  bool CanApplyAt(int cell) override;
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int layer) override;
  // The row's placed, unfrozen cells, nearest first, left side before right; not the cell.
  void GetAffectedCells(int cell, std::vector<int>& cells) override;
  bool IsBusy() const override { return IsActive(); }
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

  // The running emitter; empty before and after the run.
  const std::shared_ptr<zant::AEmitter>& GetChariot() const { return _chariot; }

private:
  struct EmitterDesc {
    std::string alias;
    zant::core::vec2 offset;
  };

  void StartRun();
  void BreakUnderKillPoint();

  int _target = -1;
  std::string _expl_alias;
  int _power = 10;
  std::string _move_sound;
  float _move_speed = 350.0f;       // pixels per second
  float _appear_offset = 100.0f;    // pixels beyond the row's ends
  float _appear_distance = 200.0f;  // pixels of fade at each end
  EmitterDesc _left_emitter;
  EmitterDesc _right_emitter;  // read with the settings; the run drives the left one
  float _kill_offset = 0.0f;
  std::shared_ptr<zant::AEmitter> _chariot;
  std::vector<int> _broken_cells;
  zant::core::vec2 _kill_point_shift;
  zant::channel_ptr _move_channel;
};
