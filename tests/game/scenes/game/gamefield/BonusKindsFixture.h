// What the bonus kinds' tests share: a field with a chips file of their own, their own
// emitters, a bonuses file they can swap, and the questions they ask of the field.
#pragma once

#include <cctype>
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

// The tables' board shorthand, one row: R G B Y P chip types 1-5, + a lock each, @n puzzle
// layers, $ a prize ball, h a bonus ball, ~n n freezes (~ alone one; on an R unless a
// letter leads), . an empty cell, # no cell; / may part cells for the eye.
inline std::string BonusKindsRow(const std::string& row) {
  std::string out;
  size_t at = 0;
  while (at < row.size()) {
    if (row[at] == ' ' || row[at] == '/') {
      ++at;
      continue;
    }
    size_t end = row.find(' ', at);
    if (end == std::string::npos) end = row.size();
    const std::string word = row.substr(at, end - at);
    at = end;
    std::string token;
    if (word == "#") {
      token = "..";
    } else if (word == ".") {
      token = "10";
    } else {
      static const std::string kLetters = "RGBYP";
      int type = 1;
      int locks = 0;
      int puzzles = 0;
      int freezes = 0;
      // The count after @ or ~, one when none is written.
      const auto count = [&word](size_t& i) {
        return i + 1 < word.size() && std::isdigit(static_cast<unsigned char>(word[i + 1])) ? word[++i] - '0' : 1;
      };
      for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (kLetters.find(c) != std::string::npos) type = static_cast<int>(kLetters.find(c)) + 1;
        if (c == '$') type = 30;
        if (c == 'h') type = 11;
        if (c == '+') ++locks;
        if (c == '@') puzzles = count(i);
        if (c == '~') freezes = count(i);
      }
      token = "1" + std::to_string(puzzles) +
              (freezes == 1  ? "f"
               : freezes > 1 ? "F"
                             : "") +
              "c" + std::to_string(type) +
              (locks == 1  ? "l"
               : locks > 1 ? "L"
                           : "");
    }
    out += (out.empty() ? "" : " ") + token;
  }
  return out;
}

inline std::vector<std::string> BonusKindsBoard(const std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (const std::string& row : rows) out.push_back(BonusKindsRow(row));
  return out;
}

// 6 x 4: three chips on puzzle tiles (cells 0, 8 and 23), twenty plain, a prize ball at 16.
inline const std::vector<std::string> kLightningPicture = {
    "R@1 G B Y P R",
    "G B Y@1 P R G",
    "B Y P R $ B",
    "Y P R G B Y@1",
};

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
