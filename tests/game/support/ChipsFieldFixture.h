// What the chips-field suites share: depots built from XML strings (chip kinds, their
// looks with switch sounds and effects, a common depot of 48-pixel cells), the engine
// doubles (hand-driven clocks, recorded sounds and particles), a recorder of explosions
// that stands in for the game field, and a field loaded from a level board. Every
// class-wide settings block is reset and the engine seed set for each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelBoard.h"
#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/explosion_container.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/level_play_statistics.h"
#include "support/FakeClocks.h"
#include "support/FakeEngineReceivers.h"
#include "support/FakeParticles.h"
#include "support/GameDepotFixture.h"
#include "systems/IParticles.h"
#include "systems/engine.h"

namespace zant::test {

// Plain balls 1 to 5; 6 and 7 credit resource 1 (7 is never chosen for a level); a bonus
// ball, the puzzle ball, the multi ball, a chest prize and a plain prize.
inline const char* const kFieldChipKinds =
    "<Balls>"
    "<Ball type='1' available='1'/><Ball type='2' available='1'/><Ball type='3' available='1'/>"
    "<Ball type='4' available='1'/><Ball type='5' available='1'/>"
    "<Ball type='6' available='1'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='7' available='0'><ResCredit type='1' amount='2'/></Ball>"
    "<BonusBall type='11' available='1'><ResCredit type='10' amount='1'/></BonusBall>"
    "<PuzzleBall type='20' available='1'/><MultiBall type='21'/>"
    "<PrizeBall type='30' chest='1'/><PrizeBall type='31'/>"
    "</Balls>";

// Every state the chips field switches a chip to, with its sound and effect named after it.
inline std::string FieldBallLooks() {
  std::string text = "<Balls>";
  for (int type : {1, 2, 3, 4, 5, 6, 7, 11, 20, 21, 30, 31}) {
    text += "<Ball type='" + std::to_string(type) + "' default_emitter='glint'>";
    text += "<State name='DEFAULT'/>";
    text += "<State name='CREATE' switch_sound='grow' switch_effect='spark'/>";
    text += "<State name='DEAD' switch_sound='pop' switch_effect='burst'/>";
    text += "<State name='STOP' switch_sound='land'/>";
    text += "<State name='SELECT' switch_sound='pick'/>";
    text += "<State name='FLIGHT' switch_sound='whoosh'/>";
    text += "</Ball>";
  }
  return text + "</Balls>";
}

inline const char* const kFieldLockLooks =
    "<Locks>"
    "<Lock type='1' default_emitter='shine'><State name='DEFAULT'/>"
    "<State name='EXPLOSION' switch_sound='crack' switch_effect='shards'/></Lock>"
    "<Lock type='2' default_emitter='shine'><State name='DEFAULT'/>"
    "<State name='EXPLOSION' switch_sound='crack' switch_effect='shards'/></Lock>"
    "</Locks>";

inline const char* const kFieldFreezeLooks =
    "<Freezes>"
    "<Freeze type='0' default_emitter='frost'><State name='DEFAULT'/>"
    "<State name='EXPLOSION' switch_sound='tear' switch_effect='dust'/></Freeze>"
    "<Freeze type='1' default_emitter='frost'><State name='DEFAULT'/>"
    "<State name='EXPLOSION' switch_sound='thaw' switch_effect='ice'/></Freeze>"
    "<Freeze type='2' default_emitter='frost'><State name='DEFAULT'/>"
    "<State name='EXPLOSION' switch_sound='thaw' switch_effect='ice'/></Freeze>"
    "</Freezes>";

// The game field's explosion list, as lines "alias at x y" and "alias at cell N".
class RecordingExplosions final : public IExplosionContainer {
public:
  void AddExplosion(float x, float y, const std::string& alias, float) override {
    lines.push_back(alias + " at " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
  }
  void AddExplosionAtCell(int cell, const std::string& alias, float) override {
    lines.push_back(alias + " at cell " + std::to_string(cell));
  }
  std::vector<std::string> lines;
};

class ChipsFieldTest : public GameDepotTest {
protected:
  ChipsFieldTest() {
    core::SeedRandom(kSeed);
    CChipsField::ResetSettings();
    CGameField::ResetSettingsForTest();
    // Line-free fixtures stay as written.
    SetMinMovesAtStart(0);
    particles.known = {"glint", "shine", "frost"};
    engine::particles.Set(core::singleton_ptr<IParticles>(&particles, &_alive));
    CreateCommonDepot(XmlRoot("<Common cell_w='48' cell_h='48' min_line_for_match='3'/>"));
    fs->files["Settings/Scenes/Game/game_balls.xml"] = kFieldChipKinds;
    CreateChipsDepot();
    fs->files["balls.xml"] = FieldBallLooks();
    fs->files["locks.xml"] = kFieldLockLooks;
    fs->files["freezes.xml"] = kFieldFreezeLooks;
    CreateFieldBallsDepot("balls.xml");
    CreateFieldLocksDepot("locks.xml");
    CreateFieldFreezesDepot("freezes.xml");
  }
  ~ChipsFieldTest() override {
    field.reset();
    DestroyLevelDepot();
    DestroyFieldFreezesDepot();
    DestroyFieldLocksDepot();
    DestroyFieldBallsDepot();
    DestroyChipsDepot();
    DestroyCommonDepot();
    engine::particles.Reset();
    CChipsField::ResetSettings();
    CGameField::ResetSettingsForTest();
    core::SeedRandom(kSeed);
  }

  static void SetMinMovesAtStart(int count) {
    CGameField::LoadSettings(XmlRoot("<Common min_moves_count_at_start='" + std::to_string(count) + "'/>"));
  }

  // The level record of a board (settings lines, "board", then the rows); fails the test
  // when the board does not parse.
  static LevelData Board(const std::string& text) {
    LevelData data;
    std::string error;
    EXPECT_TRUE(gamedata::ParseLevelBoard(text, data, error)) << error;
    return data;
  }

  // Makes the level depot of the level text and loads a fresh field from it.
  void LoadText(const std::string& level_text, bool fresh) {
    field.reset();
    DestroyLevelDepot();
    level_document = XmlRoot(level_text);
    CreateLevelDepot(level_document);
    GetLevelDepot()->_explosion_container = &explosions;
    field = std::make_unique<CChipsField>(&statistics.lock_statistics);
    field->Load(level_document, fresh);
  }
  void Load(const std::string& board, bool fresh = false) { LoadText(WriteLevelText(Board(board)), fresh); }

  // One frame: the loop clock moves on and the cells update.
  void Step(float dt) {
    FakeClocks::loop_ms += static_cast<uint32_t>(dt * 1000.0f + 0.5f);
    field->UpdateCells(dt);
  }

  CChipsField::Cell& CellAt(int index) { return *field->GetCell(index); }
  CChip& ChipAt(int index) { return *CellAt(index)._chip; }

  static constexpr uint32_t kSeed = 4242;

  FakeClocks clocks;
  ScopedReceivers receivers;
  CallList calls;
  FakeParticles particles{calls};
  RecordingExplosions explosions;
  LevelPlayStatistics statistics;
  CXmlNode level_document;
  std::unique_ptr<CChipsField> field;

private:
  bool _alive = true;
};

}  // namespace zant::test
