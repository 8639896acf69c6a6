// What the bonus kinds' tests share: a field with a chips file of their own, their own
// emitters, a bonuses file they can swap, and the questions they ask of the field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FieldRulesFixture.h"
#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/bonus_selection.h"
#include "systems/IParticles.h"
#include "systems/engine.h"

namespace zant::test {

class BonusKindsFixture : public FieldRulesTest {
protected:
  static constexpr float kSixtieth = 1.0f / 60.0f;

  // Before any destructor: the field and the bonuses go while the test's emitters live.
  void TearDown() override {
    driver.reset();
    DestroyBonusDepot();
  }

  // The chips file, the emitters and the generator's seed every kinds' test starts from.
  void StartKinds(const char* chips, IParticles& emitters) {
    DestroyChipsDepot();
    fs->files["Settings/Scenes/Game/game_balls.xml"] = chips;
    CreateChipsDepot();
    engine::particles.Set(core::singleton_ptr<IParticles>(&emitters, &_alive));
    core::SeedRandom(5);
  }
  void UseBonusesText(const std::string& text) {
    DestroyBonusDepot();
    fs->files["Settings/Scenes/Game/bonuses.xml"] = text;
    CreateBonusDepot();
  }

  int CellAt(int column, int row) const { return GetLevelDepot()->GetCellIndex(column, row); }
  bool Dying(int cell) { return ChipState(cell) == DEAD; }
  std::vector<int> DyingCells() {
    std::vector<int> cells;
    for (int cell = 0; cell < Field().GetChips().GetCellCount(); ++cell)
      if (Dying(cell)) cells.push_back(cell);
    return cells;
  }
  int HostCallsStarting(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : driver->Host().calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
  std::shared_ptr<IBonus> Running() {
    const auto& active = Field().GetBonusSelection().GetActive();
    return active.empty() ? nullptr : active.back();
  }

private:
  bool _alive = true;
};

}  // namespace zant::test
