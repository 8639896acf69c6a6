// The last chance, fired by the game when a level is about to be lost: a splash plays at a
// fixed point of the screen; when it has ended, chips chosen as the lightning chooses each
// blow up a pattern around them after a random delay. Applied at once; not busy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/vec2.h"
#include "scenes/game/depots/bonus_base.h"
#include "scenes/game/depots/depot_xml.h"
#include "scenes/game/depots/game_data_bonuses_impl/strike_selection.h"
#include "scenes/game/depots/game_data_bonuses_impl/striking_bonus.h"

namespace zant {
class AEmitter;
}

class CLastChanceBonus : public ABonus, public IStrikingBonus {
public:
  CLastChanceBonus(const zant::CXmlNode& element, int value);
  CLastChanceBonus(const CLastChanceBonus& prototype, IBonusDataSource* data_source);
  ~CLastChanceBonus() override;

  bool CanApplyAt(int /*cell*/) override { return true; }
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int layer) override;
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

  std::vector<int> GetStrikeCells() const override;
  const std::vector<StrikeRecord>& GetBlasts() const { return _blasts; }
  // While the splash plays, the blasts wait.
  bool IsSplashing() const { return _splashing; }

private:
  void StartBlast(StrikeRecord& blast, int cell);
  void BlowUp(const StrikeRecord& blast);

  std::string _splash_alias;
  zant::core::vec2 _splash_position;
  std::string _expl_alias;
  int _total_kills = 10;
  int _puzzle_kills = 1;
  float _start_disperse = 1.0f;  // seconds
  zant::core::vec2 _expl_offset;
  std::vector<CellPower> _shape;
  std::shared_ptr<zant::AEmitter> _splash;
  bool _splashing = false;
  std::vector<StrikeRecord> _blasts;
};
