// The move hint on a played field: when it shows (by game mode, on the first adventure
// level, on request), which move it shows (near the hovered cell, a puzzle move when the
// player asked), that consecutive hints differ, that a persistent one repeats, what resets
// its wait, trigger 2, where it is drawn, and its settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scenes/game/gamefield/avail_move_hint.h"
#include "support/FieldDriverFixture.h"

namespace zant::test {
namespace {

constexpr float kAvailHintDt = 0.01f;

// Five moves, none across the board: (6,7) (7,12) (13,18) (15,20) (23,24). Cell 20 has a
// puzzle layer, so only (15,20) touches a puzzle tile.
const char* const kAvailHintBoard =
    "play_time 600\nboard\n"
    "10c1 10c3 10c2 10c4 10c1\n"
    "10c2 10c1 10c3 10c2 10c4\n"
    "10c2 10c3 10c1 10c3 10c1\n"
    "10c1 10c4 10c2 10c1 10c3\n"
    "11c2 10c4 10c4 10c2 10c4\n";
const std::set<std::pair<int, int>> kAvailHintBoardMoves = {{6, 7}, {7, 12}, {13, 18}, {15, 20}, {23, 24}};

std::string AvailHintCommon(const std::string& hint_element) {
  std::string common = kFieldCommon;
  common.insert(common.rfind("</Common>"), hint_element);
  return common;
}

class AvailMoveHintTest : public FieldDriverTest {
protected:
  AvailMoveHintTest() { UseHintSettings("<AvailMoveHint horizontal_emitter='hint_h' vertical_emitter='hint_v'/>"); }

  // The hint's emitters are made with the field: the field is made again after its settings.
  void UseHintSettings(const std::string& hint_element) {
    driver.reset();
    particles.known = {"glint", "shine", "frost", "hint_h", "hint_v", "boom"};
    CGameField::LoadSettings(XmlRoot(AvailHintCommon(hint_element)));
    driver = std::make_unique<FieldDriver>();
  }

  void LoadHintBoard(bool fresh = false) {
    std::string reason;
    ASSERT_TRUE(driver->LoadBoard(kAvailHintBoard, fresh, &reason)) << reason;
  }

  // Seconds stepped until one more hint showed; -1 when none did within max_seconds.
  float SecondsUntilHint(float max_seconds) {
    const size_t before = driver->ShownHints().size();
    float elapsed = 0.0f;
    while (elapsed < max_seconds) {
      driver->Step(kAvailHintDt);
      elapsed += kAvailHintDt;
      if (driver->ShownHints().size() > before) return elapsed;
    }
    return -1.0f;
  }

  std::pair<int, int> LastHint() const {
    const std::vector<std::pair<int, int>> shown = driver->ShownHints();
    return shown.empty() ? std::make_pair(-1, -1) : shown.back();
  }

  // Whether swapping the two cells' chips lines up three or more through either cell.
  bool MakesLine(int a, int b) const {
    const CChipsField& chips = driver->Field().GetChips();
    const int width = chips.GetWidth();
    const int height = chips.GetHeight();
    std::vector<int> types;
    for (int cell = 0; cell < chips.GetCellCount(); ++cell) types.push_back(chips.GetChipType(cell));
    std::swap(types[a], types[b]);
    const auto run = [&](int cell, int dx, int dy) {
      const int x0 = cell % width;
      const int y0 = cell / width;
      int count = 1;
      for (int sign : {-1, 1}) {
        for (int x = x0 + sign * dx, y = y0 + sign * dy; x >= 0 && y >= 0 && x < width && y < height;
             x += sign * dx, y += sign * dy) {
          if (types[x + y * width] != types[cell]) break;
          ++count;
        }
      }
      return count;
    };
    for (int cell : {a, b})
      if (run(cell, 1, 0) >= 3 || run(cell, 0, 1) >= 3) return true;
    return false;
  }

  // The shown emitter plays out, as a play-once emitter does.
  void EndShownEmitter() {
    const AEmitter* shown = Field().GetMoveHint().GetShownEmitter();
    ASSERT_NE(shown, nullptr);
    static_cast<RecordingEmitter*>(const_cast<AEmitter*>(shown))->emitting = false;
  }

  size_t HintEvents() {
    return static_cast<size_t>(std::count_if(Host().events.begin(), Host().events.end(), [](const HostUserEvent& e) {
      return e.kind == IFieldUserEvents::KIND_HINT_SHOWN;
    }));
  }
};

// The wait from the level's start to the first hint, by game mode and level, and on
// request; the puzzle mode shows none unless asked.
TEST_F(AvailMoveHintTest, TheWaitFollowsTheGameModeTheFirstAdventureLevelAndARequest) {
  struct Row {
    const char* what;
    GameMode mode;
    int level;
    bool fresh;
    bool request;
    float seconds;  // < 0: none within 20 s
  };
  const Row rows[] = {
      {"any mode", GAME_MODE_ANY, 3, false, false, 5.0f},
      {"adventure", GAME_MODE_ADVENTURE, 2, true, false, 5.0f},
      {"adventure level 1, resumed", GAME_MODE_ADVENTURE, 1, false, false, 5.0f},
      {"adventure level 1, fresh", GAME_MODE_ADVENTURE, 1, true, false, 0.5f},
      {"tourney", GAME_MODE_TOURNEY, 1, true, false, 5.0f},
      {"blitz", GAME_MODE_BLITZ, 1, false, false, 5.0f},
      {"extras", GAME_MODE_EXTRAS, 1, false, false, 5.0f},
      {"puzzle", GAME_MODE_PUZZLE, 1, false, false, -1.0f},
      {"asked in adventure", GAME_MODE_ADVENTURE, 2, false, true, 0.01f},
      {"asked in puzzle", GAME_MODE_PUZZLE, 1, false, true, 0.01f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Record().game_mode = row.mode;
    Record().level = row.level;
    Host().events.clear();
    LoadHintBoard(row.fresh);
    if (row.request) {
      Settle();
      driver->RequestHint();
    }
    const float seconds = SecondsUntilHint(20.0f);
    if (row.seconds < 0.0f) {
      EXPECT_LT(seconds, 0.0f);
      continue;
    }
    EXPECT_NEAR(seconds, row.seconds, 0.015f);
    EXPECT_EQ(HintEvents(), 1u) << "trigger 2 once for the one hint";
    const std::pair<int, int> hint = LastHint();
    // A fresh level's chips are the chips depot's choice: their moves are others.
    if (!row.fresh) {
      EXPECT_EQ(kAvailHintBoardMoves.count(hint), 1u) << hint.first << " " << hint.second;
    }
    EXPECT_TRUE(MakesLine(hint.first, hint.second));
    EXPECT_TRUE(Field().GetMoveHint().IsShowing());
  }
}

// The first hint of a level 1 comes sooner, the ones after it wait the mode's time again.
TEST_F(AvailMoveHintTest, TheShortFirstWaitAndARequestApplyOnce) {
  Record().game_mode = GAME_MODE_ADVENTURE;
  Record().level = 1;
  LoadHintBoard(true);
  EXPECT_NEAR(SecondsUntilHint(2.0f), 0.5f, 0.015f);
  EndShownEmitter();
  EXPECT_NEAR(SecondsUntilHint(10.0f), 5.0f + kAvailHintDt, 0.015f);
  driver->RequestHint();
  EXPECT_NEAR(SecondsUntilHint(1.0f), 0.01f, 0.015f);
  EndShownEmitter();
  EXPECT_NEAR(SecondsUntilHint(10.0f), 5.0f + kAvailHintDt, 0.015f);
}

// Hovering a cell searches the moves around it; with no room around the cell, only the
// move through it is near, and that is the move shown.
TEST_F(AvailMoveHintTest, TheMoveShownIsTheOneThroughTheHoveredCell) {
  UseHintSettings("<AvailMoveHint horizontal_emitter='hint_h' vertical_emitter='hint_v' hint_area_dist='0'/>");
  const std::pair<int, std::pair<int, int>> rows[] = {{6, {6, 7}}, {20, {15, 20}}, {18, {13, 18}}, {12, {7, 12}}};
  for (const auto& [cell, move] : rows) {
    SCOPED_TRACE(cell);
    LoadHintBoard();
    Settle();
    driver->Hover(cell);
    driver->RequestHint();
    ASSERT_GT(SecondsUntilHint(1.0f), 0.0f);
    EXPECT_EQ(LastHint(), move);
  }
}

// Asked for with prefer_puzzle 1, the hint shows the move onto the puzzle tile whatever
// the draw; with 0 the draw spreads over the moves.
TEST_F(AvailMoveHintTest, PreferPuzzleOneShowsTheMoveOntoAPuzzleTile) {
  for (const char* prefer : {"1", "0"}) {
    SCOPED_TRACE(prefer);
    UseHintSettings(std::string("<AvailMoveHint horizontal_emitter='hint_h' vertical_emitter='hint_v' "
                                "hint_area_dist='10' prefer_puzzle='") +
                    prefer + "'/>");
    std::set<std::pair<int, int>> shown;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      core::SeedRandom(seed);
      Host().events.clear();
      LoadHintBoard();
      Settle();
      driver->RequestHint();
      ASSERT_GT(SecondsUntilHint(1.0f), 0.0f) << seed;
      shown.insert(LastHint());
    }
    if (std::string(prefer) == "1") {
      EXPECT_EQ(shown, (std::set<std::pair<int, int>>{{15, 20}}));
    } else {
      EXPECT_GT(shown.size(), 1u);
    }
  }
}

// Each hint takes its move off the list: hints asked for one after the other show every
// listed move once, each a real move, until the list is searched again.
TEST_F(AvailMoveHintTest, ConsecutiveHintsShowDifferentMovesUntilTheListIsSearchedAgain) {
  UseHintSettings("<AvailMoveHint horizontal_emitter='hint_h' vertical_emitter='hint_v' hint_area_dist='10'/>");
  LoadHintBoard();
  Settle();
  driver->Hover(12);
  std::vector<std::pair<int, int>> shown;
  for (size_t i = 0; i < kAvailHintBoardMoves.size(); ++i) {
    driver->RequestHint();
    ASSERT_GT(SecondsUntilHint(1.0f), 0.0f) << i;
    shown.push_back(LastHint());
    EXPECT_TRUE(MakesLine(shown.back().first, shown.back().second));
  }
  const std::set<std::pair<int, int>> distinct(shown.begin(), shown.end());
  EXPECT_EQ(distinct, kAvailHintBoardMoves);
  EXPECT_TRUE(Field().GetMoveHint().HasNoMoves());
  // The list is used up: a request shows nothing new while the last hint still plays.
  driver->RequestHint();
  EXPECT_LT(SecondsUntilHint(0.1f), 0.0f);
  // Once it has played out, the hovered cell searches again and hints come back.
  EndShownEmitter();
  driver->RequestHint();
  EXPECT_GT(SecondsUntilHint(1.0f), 0.0f);
  EXPECT_EQ(kAvailHintBoardMoves.count(LastHint()), 1u);
}

// A hint that plays out ends and the wait starts again; a persistent one replays its
// emitter in place, with no new trigger, until the field resets it.
TEST_F(AvailMoveHintTest, APersistentHintRepeatsUntilTheFieldResetsIt) {
  LoadHintBoard();
  driver->RequestHint();
  ASSERT_GT(SecondsUntilHint(1.0f), 0.0f);
  EndShownEmitter();
  driver->Step(kAvailHintDt);
  EXPECT_FALSE(Field().GetMoveHint().IsShowing());
  EXPECT_EQ(Field().GetMoveHint().GetShownEmitter(), nullptr);
  EXPECT_NEAR(Field().GetMoveHint().GetCountdown(), 5.0f, 1e-4f);

  Field().GetMoveHint().SetPersistent(true);
  driver->RequestHint();
  ASSERT_GT(SecondsUntilHint(1.0f), 0.0f);
  const std::pair<int, int> hint = LastHint();
  const AEmitter* emitter = Field().GetMoveHint().GetShownEmitter();
  for (int replay = 0; replay < 3; ++replay) {
    EndShownEmitter();
    driver->Step(kAvailHintDt);
    EXPECT_TRUE(Field().GetMoveHint().IsShowing()) << replay;
    EXPECT_EQ(Field().GetMoveHint().GetShownEmitter(), emitter);
  }
  EXPECT_EQ(HintEvents(), 2u);
  EXPECT_EQ(LastHint(), hint);
  Field().DisablePlay(false);
  EXPECT_FALSE(Field().GetMoveHint().IsShowing());
}

// A swap takes the shown hint away; a swap and a fall restart the wait; so does a new
// level, which also drops the shown hint and its list.
TEST_F(AvailMoveHintTest, ASwapAFallAndANewLevelRestartTheWait) {
  LoadHintBoard();
  Settle();
  for (int i = 0; i < 300; ++i) driver->Step(kAvailHintDt);  // 3 s of the 5
  driver->RequestHint();
  ASSERT_GT(SecondsUntilHint(1.0f), 0.0f);
  // A wrong swap (a 1 and a 3 of row 0): it goes there and back, 0.4 s; the hint shown
  // goes as it starts.
  driver->ClickCell(0);
  driver->ClickCell(1);
  ASSERT_TRUE(Field().GetSwap().IsValid());
  driver->Step(kAvailHintDt);
  EXPECT_FALSE(Field().GetMoveHint().IsShowing());
  EXPECT_EQ(Field().GetMoveHint().GetShownEmitter(), nullptr);
  float swapping = 0.0f;
  while (Field().GetSwap().IsValid() && swapping < 2.0f) {
    driver->Step(kAvailHintDt);
    swapping += kAvailHintDt;
  }
  ASSERT_FALSE(Field().GetSwap().IsValid());
  EXPECT_NEAR(SecondsUntilHint(10.0f), 5.0f, 0.02f) << "the wait counts from the swap's end";

  // The puzzle move breaks a line and the chips fall: the wait counts from the landing.
  LoadHintBoard();
  Settle();
  driver->ClickCell(15);
  driver->ClickCell(20);
  float moving = 0.0f;
  while (!Field().MovedThisFrame() && moving < 2.0f) {
    driver->Step(kAvailHintDt);
    moving += kAvailHintDt;
  }
  ASSERT_TRUE(Field().MovedThisFrame());
  EXPECT_TRUE(Field().GetMoveHint().HasNoMoves()) << "the breaking match emptied the list";
  float falling = 0.0f;
  while (Field().GetFallWait() == 0.0f && falling < 2.0f) {
    driver->Step(kAvailHintDt);
    falling += kAvailHintDt;
  }
  ASSERT_GT(Field().GetFallWait(), 0.0f);
  while (Field().GetFallWait() != 0.0f) {
    driver->Step(kAvailHintDt);
    EXPECT_FLOAT_EQ(Field().GetMoveHint().GetCountdown(), 5.0f);
  }

  driver->RequestHint();
  ASSERT_GT(SecondsUntilHint(1.0f), 0.0f);
  LoadHintBoard();
  EXPECT_FALSE(Field().GetMoveHint().IsShowing());
  EXPECT_TRUE(Field().GetMoveHint().HasNoMoves());
  EXPECT_FLOAT_EQ(Field().GetMoveHint().GetCountdown(), 5.0f);
}

// Without an emitter for it the hint shows nothing and tells nobody; the wait starts
// again.
TEST_F(AvailMoveHintTest, WithoutAnEmitterNothingShowsAndTheWaitStartsAgain) {
  UseHintSettings("<AvailMoveHint/>");
  LoadHintBoard();
  Settle();
  driver->RequestHint();
  for (int i = 0; i < 5; ++i) driver->Step(kAvailHintDt);
  EXPECT_EQ(HintEvents(), 0u);
  EXPECT_FALSE(Field().GetMoveHint().IsShowing());
  // The frame that found nothing to show restarted the wait; four frames have run since.
  EXPECT_NEAR(Field().GetMoveHint().GetCountdown(), 5.0f - 4 * kAvailHintDt, 1e-3f);
  EXPECT_NE(Field().GetMoveHint().GetFromCell(), -1) << "a move was taken, but nothing showed it";
}

// The hint is drawn over the chips and the mouse-over mark, under the explosions, and
// only while hints are on.
TEST_F(AvailMoveHintTest, TheHintIsDrawnOverTheChipsAndUnderTheExplosions) {
  LoadHintBoard();
  Settle();
  driver->RequestHint();
  ASSERT_GT(SecondsUntilHint(1.0f), 0.0f);
  const std::pair<int, int> hint = LastHint();
  const std::string name = hint.second - hint.first == 1 ? "hint_h" : "hint_v";
  Field().AddExplosion(10.0f, 10.0f, "boom", 0.0f);
  calls.clear();
  driver->Draw();
  const auto at = [&](const std::string& call) {
    return static_cast<int>(std::find(calls.begin(), calls.end(), call) - calls.begin());
  };
  int last_chip = -1;
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i] == "glint.Render") last_chip = static_cast<int>(i);
  ASSERT_LT(at(name + ".Render"), static_cast<int>(calls.size()));
  EXPECT_LT(last_chip, at(name + ".Render"));
  EXPECT_LT(at(name + ".Render"), at("boom.Render"));

  // Placed at the middle of its two cells.
  const core::vec2 a = driver->CellCenter(hint.first);
  const core::vec2 b = driver->CellCenter(hint.second);
  const AEmitter* shown = Field().GetMoveHint().GetShownEmitter();
  EXPECT_FLOAT_EQ(shown->GetX(), (a.x + b.x) / 2.0f);
  EXPECT_FLOAT_EQ(shown->GetY(), (a.y + b.y) / 2.0f);

  Field().DisablePlay(true);
  calls.clear();
  driver->Draw();
  EXPECT_NE(std::find(calls.begin(), calls.end(), name + ".Render"), calls.end()) << "kept hints still draw";
  Field().DisablePlay(false);
  calls.clear();
  driver->Draw();
  EXPECT_EQ(std::find(calls.begin(), calls.end(), name + ".Render"), calls.end());
}

TEST(AvailMoveHintSettingsTest, TheReaderTakesItsKeysAndStartsFromTheDefaultsEachTime) {
  CAvailMoveHint::LoadAvailMoveHintSettings(
      XmlRoot("<AvailMoveHint adventure_delay='2' tourney_delay='3' blitz_delay='4' extras_delay='6' short_delay='0.25'"
              " hint_area_dist='5' horizontal_emitter='h' horizontal_offset='1 2' vertical_emitter='v'"
              " vertical_offset='-3 4' prefer_puzzle='0.75'/>"));
  const CAvailMoveHint::Settings& s = CAvailMoveHint::GetSettings();
  EXPECT_EQ(std::vector<float>(s.mode_delays, s.mode_delays + CAvailMoveHint::kModeCount),
            (std::vector<float>{5.0f, 2.0f, 3.0f, 4.0f, 6.0f, 0.0f}));
  EXPECT_FLOAT_EQ(s.short_delay, 0.25f);
  EXPECT_EQ(s.hint_area_dist, 5);
  EXPECT_EQ(s.horizontal_emitter, "h");
  EXPECT_FLOAT_EQ(s.horizontal_offset.y, 2.0f);
  EXPECT_EQ(s.vertical_emitter, "v");
  EXPECT_FLOAT_EQ(s.vertical_offset.x, -3.0f);
  EXPECT_FLOAT_EQ(s.prefer_puzzle, 0.75f);

  // A negative or non-finite wait keeps its default; the rest of the element is read.
  CAvailMoveHint::LoadAvailMoveHintSettings(
      XmlRoot("<AvailMoveHint blitz_delay='-1' short_delay='nan' horizontal_emitter='h2'/>"));
  const CAvailMoveHint::Settings& t = CAvailMoveHint::GetSettings();
  EXPECT_FLOAT_EQ(t.mode_delays[GAME_MODE_BLITZ], 5.0f);
  EXPECT_FLOAT_EQ(t.mode_delays[GAME_MODE_ADVENTURE], 5.0f) << "the last load's values are gone";
  EXPECT_FLOAT_EQ(t.short_delay, 0.5f);
  EXPECT_EQ(t.horizontal_emitter, "h2");
  EXPECT_EQ(t.vertical_emitter, "");

  // The field's settings hand their AvailMoveHint on, after the bounce's.
  CGameField::LoadSettings(XmlRoot("<Common><AvailMoveHint vertical_emitter='v3'/></Common>"));
  EXPECT_EQ(CAvailMoveHint::GetSettings().vertical_emitter, "v3");
  CGameField::LoadSettings(XmlRoot("<Common/>"));
  EXPECT_EQ(CAvailMoveHint::GetSettings().vertical_emitter, "");
}

}  // namespace
}  // namespace zant::test
