// The lightning: strikes chips chosen at random over the whole field, some kept for chips on
// puzzle tiles. Each strike waits its own delay, plays its emitter at the cell and breaks the
// chip a fixed time later. Applied at once; not busy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/vec2.h"
#include "scenes/game/depots/bonus_base.h"
#include "scenes/game/depots/game_data_bonuses_impl/strike_selection.h"
#include "scenes/game/depots/game_data_bonuses_impl/striking_bonus.h"

namespace zant {
class AEmitter;
}

class CLightningBonus : public ABonus, public IStrikingBonus {
public:
  CLightningBonus(const zant::CXmlNode& element, int value);
  CLightningBonus(const CLightningBonus& prototype, IBonusDataSource* data_source);
  ~CLightningBonus() override;

  bool CanApplyAt(int /*cell*/) override { return true; }
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int layer) override;
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

  std::vector<int> GetStrikeCells() const override;
  const std::vector<StrikeRecord>& GetStrikes() const { return _strikes; }

private:
  void StartStrike(StrikeRecord& strike, int cell);

  std::string _expl_alias;
  int _total_kills = 10;
  int _puzzle_kills = 1;
  float _start_disperse = 1.0f;  // seconds
  zant::core::vec2 _expl_offset;
  int _hit_delay_ms = 0;
  std::vector<StrikeRecord> _strikes;
};
