// What the game field's suites share: the chips field's depots and doubles, a scene that
// records what the field asks of it, user events that record what they are told, and a
// field loaded from a level board and opened. The clocks move by hand: Step advances the
// loop clock, and the play clock with it unless the level is paused.
#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scenes/game/gamefield/field_scene_services.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/game/gamefield/flying_chips_widget.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/move_stat_data.h"
#include "support/ChipsFieldFixture.h"

namespace zant::test {

class RecordingScene final : public IFieldSceneServices {
public:
  core::vec2 GetTargetPosition(int index) const override { return {10.0f * index, 5.0f}; }
  core::vec2 GetTimeTargetPosition() const override { return {500.0f, 20.0f}; }
  void FreezeTime(float seconds) override { calls.push_back("FreezeTime " + Number(seconds)); }
  void AddFlyingChip(std::shared_ptr<CFlyingChip> flight) override {
    calls.push_back("AddFlyingChip");
    flights.Add(std::move(flight));
  }
  const CFlyingChipsWidget* GetFlyingChips() const override { return &flights; }
  void ShowResourceMultiplier(int multiplier, float seconds) override {
    calls.push_back("ShowResourceMultiplier " + std::to_string(multiplier) + " " + Number(seconds));
  }
  void EndResourceMultiplier(bool at_once) override {
    calls.push_back(std::string("EndResourceMultiplier ") + Flag(at_once));
  }
  void StartSuperMode() override {
    calls.push_back("StartSuperMode");
    if (record) record->super_mode = true;
  }
  void EndSuperMode(bool at_once) override {
    calls.push_back(std::string("EndSuperMode ") + Flag(at_once));
    if (record) record->super_mode = false;
  }
  void UpdateLevelTime(float dt) override { calls.push_back("UpdateLevelTime " + Number(dt)); }
  void AddLevelTime(float seconds) override { calls.push_back("AddLevelTime " + Number(seconds)); }
  void SetUsedBonus(int bonus_index) override { calls.push_back("SetUsedBonus " + std::to_string(bonus_index)); }
  core::vec2 GetBonusButtonPosition(int bonus_index) const override { return {100.0f + bonus_index, 700.0f}; }

  static std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
  }
  static const char* Flag(bool value) { return value ? "true" : "false"; }

  std::vector<std::string> calls;
  CFlyingChipsWidget flights{0};
  FakePlayerRecord* record = nullptr;  // the super mode mark
};

class RecordingUserEvents final : public IFieldUserEvents {
public:
  RecordingUserEvents() { SetFieldUserEvents(this); }
  ~RecordingUserEvents() override { SetFieldUserEvents(nullptr); }
  RecordingUserEvents(const RecordingUserEvents&) = delete;
  RecordingUserEvents& operator=(const RecordingUserEvents&) = delete;

  bool IsPending(int kind) const override { return pending.count(kind) != 0; }
  void OnHintShown() override {}
  void OnMove(const MoveStatData& move) override { moves.push_back(move); }
  void OnFieldStatistics(const LevelPlayStatistics&) override { ++statistics_told; }
  void OnBonusApplied() override {}
  void OnIdle(float seconds) override { idle.push_back(seconds); }
  void OnPrizeBall(int) override {}

  std::set<int> pending;
  std::vector<MoveStatData> moves;
  int statistics_told = 0;
  std::vector<float> idle;
};

class GameFieldTest : public ChipsFieldTest {
protected:
  GameFieldTest() { scene.record = &player.record; }
  ~GameFieldTest() override { game.reset(); }

  // A level of the five plain types; resumed (the board's chips stay as written) unless fresh.
  void LoadBoard(const std::vector<std::string>& rows, const std::string& settings = "", bool fresh = false) {
    std::string text = "use_ball_types 1 2 3 4 5\n" + settings + "board\n";
    for (const std::string& row : rows) text += row + "\n";
    LoadLevelText(WriteLevelText(Board(text)), fresh);
  }

  // The field answers whether it took the level. A resume comes with statistics that count
  // the level's puzzle layers, as a kept level's do; either way the level has time left.
  bool LoadLevelText(const std::string& text, bool fresh) {
    std::string reason;
    document = ParseLevelText(text, reason);
    const CXmlNode level = document ? document->GetNode("Level") : CXmlNode();
    if (!game) game = std::make_unique<CGameField>(&scene);
    saved = LevelPlayStatistics(kSignature);
    LevelData data;
    if (ReadLevelData(level, data)) {
      for (const LevelCellData& cell : data.cells) {
        saved.puzzle_statistics.n_puzzles += cell.tile.puzzle_count;
        saved.puzzle_statistics.n_puzzle_cells += cell.tile.puzzle_count > 0 ? 1 : 0;
      }
    }
    const bool loaded = game->LoadLevel(level, fresh ? nullptr : &saved, kSignature);
    game->GetStatistics().time_left = kTimeLeft;
    return loaded;
  }

  // Opens the field and runs the frame that completes the appear.
  void Open(float dt = kFrame) {
    game->Open();
    Step(dt);
  }

  void Step(float dt = kFrame) {
    const uint32_t ms = static_cast<uint32_t>(dt * 1000.0f + 0.5f);
    FakeClocks::loop_ms += ms;
    if (!play_paused) FakeClocks::play_ms += ms;
    game->Update(dt);
  }

  // Frames until the field rests; false when it does not within the budget.
  bool StepUntilIdle(int max_frames = 2000, float dt = kFrame) {
    for (int i = 0; i < max_frames; ++i) {
      Step(dt);
      if (game->IsIdle()) return true;
    }
    return false;
  }

  std::string SaveText() {
    std::string text;
    LevelPlayStatistics statistics;
    EXPECT_TRUE(game->SaveLevelState(text, statistics));
    return text;
  }

  std::vector<int> LevelEndEvents() const {
    std::vector<int> codes;
    for (const ObservedEvent& event : receivers.observers.events) {
      if (event.id == CGameField::kLevelEndEvent) codes.push_back(event.param.GetInt());
    }
    return codes;
  }

  std::vector<std::string> Traces() { return log->Lines("Trace"); }

  static constexpr float kFrame = 0.02f;
  static constexpr int kSignature = 1002;
  static constexpr float kTimeLeft = 60.0f;

  ScopedPlayerRecord player;
  RecordingScene scene;
  RecordingUserEvents events;
  xml_file_ptr document;
  LevelPlayStatistics saved;
  std::unique_ptr<CGameField> game;
  bool play_paused = false;
};

}  // namespace zant::test
