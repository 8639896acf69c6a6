// Matches broken and scored: one board and move per game mode with everything a move
// gives (score, the player's resources, the numbers shown, blitz time, the report), and
// the rules around it: cascades and their fall sounds, the long-line and combo numbers,
// the chain, chests, bonus chips, crossing lines, and chips broken when no move is left.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FieldRulesFixture.h"
#include "objects/CSprite.h"
#include "objects/CTransformEffect.h"
#include "resources/resources.h"
#include "scenes/game/gamefield/flying_chip.h"
#include "scenes/game/gamefield/flying_chips_widget.h"
#include "support/MapSpriteCache.h"

namespace zant::test {
namespace {

class FieldScoringTest : public FieldRulesTest {
protected:
  MapSpriteCache _pictures;
  bool _pictures_alive = true;
  bool _bonus_depot = false;

  std::vector<int> Resources(const int (&values)[MoveStatData::kResourceCount]) const {
    return std::vector<int>(values, values + MoveStatData::kResourceCount);
  }
  // The level-time calls of the field.
  std::vector<std::string> TimeCalls() {
    std::vector<std::string> found;
    for (const std::string& call : Host().calls)
      if (call.rfind("AddLevelTime", 0) == 0 || call.rfind("UpdateLevelTime", 0) == 0) found.push_back(call);
    return found;
  }
  // Lines cannot be loaded (a level's load removes them): they are put in place on a
  // resting field, which is then asked to look again.
  void LineUp(const std::vector<std::pair<int, int>>& cells_and_types) {
    for (const auto& [cell, type] : cells_and_types) Field().GetChips().CreateChip(cell, type, 0, 0, 0.0f);
    Field().RequestRecheck();
  }
  // Bonus chips with a picture, and a chip flight of 0.8 s with 0.25 s between chips.
  void UseBonusPictures() {
    fs->files["Settings/Scenes/Game/bonuses.xml"] =
        "<Bonuses><Common><BonusChipFlight cell_delay='0.25' mid_point_k='4 6'><Movement duration='0.8'/>"
        "</BonusChipFlight></Common></Bonuses>";
    CreateBonusDepot();
    _pictures.sprites["bonus_chip"] = SpriteDesc();
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&_pictures, &_pictures_alive));
    DestroyFieldBallsDepot();
    fs->files["flight_balls.xml"] = RulesBallLooks("bonus_chip");
    CreateFieldBallsDepot("flight_balls.xml");
    _bonus_depot = true;
  }
  ~FieldScoringTest() override {
    // The field's pictures go before their cache.
    driver.reset();
    resources::sprites.Reset();
    if (_bonus_depot) DestroyBonusDepot();
  }
  int CountType(int type) {
    const std::vector<int> types = Types();
    return static_cast<int>(std::count(types.begin(), types.end(), type));
  }
};

// Row 0 holds one puzzle layer under each of four chips; swapping 2 and 7 lines up four
// of chip 6 (score 5, three of resource 1), which a line of four scores twice.
const std::vector<std::string> kModeBoard = {
    "11c6 11c6 11c2 11c6 10c3",
    "10c3 10c4 10c6 10c4 10c5",
    "10c1 10c2 10c3 10c1 10c2",
    "10c4 10c5 10c1 10c4 10c5",
};

struct ModeRow {
  GameMode mode;
  int resource_1;  // statistics, the player and the report alike
  std::vector<std::string> numbers;
  std::vector<std::string> time_calls;
};

TEST_F(FieldScoringTest, OneMoveInEachMode) {
  const std::vector<std::string> four_sixes = {"score:6", "score:6", "score:6", "score:6", "match:4"};
  const std::vector<std::string> four_tens = {"score:10", "score:10", "score:10", "score:10", "match:4"};
  const std::vector<ModeRow> rows = {
      {GAME_MODE_ADVENTURE, 24, four_sixes, {}},
      {GAME_MODE_TOURNEY, 0, {"match:4"}, {}},
      // match_time 1 x twice for four x the time rate 2.
      {GAME_MODE_BLITZ, 0, four_tens, {"AddLevelTime 4", "UpdateLevelTime 0"}},
      {GAME_MODE_EXTRAS, 0, {"match:4"}, {}},
  };
  for (const ModeRow& row : rows) {
    SCOPED_TRACE(row.mode);
    Record().game_mode = row.mode;
    Record().blitz_time_rate = 2.0f;
    Record().SetResource(1, 0);
    Record().SetResource(4, 0);
    Play(kModeBoard);
    Click(2);
    Click(7);
    ASSERT_TRUE(StepUntilIdle());

    const LevelPlayStatistics& s = Field().GetStatistics();
    EXPECT_EQ(s.resources[4], 40);
    EXPECT_EQ(Record().GetResource(4), 40);
    EXPECT_EQ(s.resources[1], row.resource_1);
    EXPECT_EQ(Record().GetResource(1), row.resource_1);
    EXPECT_EQ(TakeNumbers(), row.numbers);
    EXPECT_EQ(TimeCalls(), row.time_calls);

    const std::vector<MoveStatData> moves = Moves();
    ASSERT_EQ(moves.size(), 1u);
    const MoveStatData& move = moves[0];
    EXPECT_EQ(move.kind, MoveStatData::KIND_MOVE);
    EXPECT_EQ(move.cascade, 0);
    std::vector<int> resources(MoveStatData::kResourceCount, 0);
    resources[1] = row.resource_1;
    resources[4] = 40;
    EXPECT_EQ(Resources(move.resources), resources);
    EXPECT_EQ(move.max_length, 4);
    EXPECT_EQ(std::vector<int>(move.max_length_by_resource, move.max_length_by_resource + 3),
              std::vector<int>({4, 0, 0}));
    EXPECT_EQ(move.n_matches, 1);
    EXPECT_EQ(move.n_combo_lines, 0);
    EXPECT_EQ(move.n_puzzles_broken, 4);
    EXPECT_EQ(s.puzzle_statistics.n_puzzles_broke, 4);
    EXPECT_EQ(s.n_matches, 1);
    EXPECT_EQ(s.max_match_length, 4);
  }
}

// Digits the settings lack draw nothing; the rest of the number stays in its place.
TEST_F(FieldScoringTest, ADigitWithoutAnAliasDrawsNothing) {
  std::string common = RulesCommonSettings();
  const std::string high_digits =
      "<Digit alias='score5'/><Digit alias='score6'/><Digit alias='score7'/><Digit alias='score8'/>"
      "<Digit alias='score9'/>";
  ASSERT_NE(common.find(high_digits), std::string::npos);
  common.erase(common.find(high_digits), high_digits.size());
  CGameField::LoadSettings(XmlRoot(common));
  Play(kModeBoard);
  Click(2);
  Click(7);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(TakeNumbers(), std::vector<std::string>({"score:", "score:", "score:", "score:", "match:4"}));
  EXPECT_EQ(Field().GetStatistics().resources[1], 24);
}

// A magnifier multiplies the resources 1 to 3 of the matches it lasts for, and shows
// their numbers with its own digits.
TEST_F(FieldScoringTest, AMoveCountedMultiplierScalesTheAmountsOfItsMove) {
  Play(kModeBoard);
  Field().SetMultiplierForMoves(2, 1);
  Click(2);
  Click(7);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(TakeNumbers(),
            std::vector<std::string>({"magnifier:12", "magnifier:12", "magnifier:12", "magnifier:12", "match:4"}));
  EXPECT_EQ(Field().GetStatistics().resources[1], 48);
  EXPECT_EQ(Field().GetStatistics().resources[4], 40) << "points are not multiplied";
  EXPECT_EQ(Field().GetMultiplier(), 1);
  const std::vector<std::string>& calls = Host().calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "EndResourceMultiplier 0"), calls.end());
}

// In blitz, a prize ball buys time: each chip broken without a line its kill time, even
// one that only loses its lock, and the prize its bomb time.
TEST_F(FieldScoringTest, ABlitzPrizeBallAddsKillAndBombTime) {
  Record().game_mode = GAME_MODE_BLITZ;
  Play({
      "10c1 10c2  10c1  10c3",
      "10c4l 10c31 10c5 10c2",
      "10c2 10c3  10c4  10c5",
      "10c5 10c4  10c2  10c1",
  });
  Click(5);
  Click(5);
  // kill_time 0.5 x score: the prize's 20, then its Shape's two chips of 10 (the left one
  // only unlocked); then bomb_ball_time 2.
  EXPECT_EQ(TimeCalls(),
            std::vector<std::string>({"AddLevelTime 10", "UpdateLevelTime 0", "AddLevelTime 5", "UpdateLevelTime 0",
                                      "AddLevelTime 5", "UpdateLevelTime 0", "AddLevelTime 2", "UpdateLevelTime 0"}));
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(Field().GetChips().GetChipType(4), 4);
  EXPECT_FALSE(Field().GetChips().GetCell(4)->_chip->IsLocked());
  // Blitz shows points: the Shape's chips first (the locked one scores too), then the
  // prize's with its resource's digits.
  EXPECT_EQ(TakeNumbers(), std::vector<std::string>({"score:10", "score:10", "stuff:20"}));
}

// The move's line drops chips that line up three times more, each fall a column further.
TEST_F(FieldScoringTest, CascadesReportTheirRoundAndRaiseTheFallSound) {
  Play({
      "10c9 10c7 10c8 10c7 10c7 10c9 10c6 10c8 10c5",
      "10c9 10c5 10c7 10c8 10c4 10c5 10c7 10c6 10c6",
      "10c8 10c9 10c3 10c7 10c5 10c4 10c4 10c8 10c8",
      "10c9 10c9 10c1 10c3 10c3 10c5 10c9 10c7 10c9",
      "10c1 10c1 10c2 10c9 10c7 10c8 10c8 10c5 10c9",
  });
  Click(29);
  Click(38);
  ASSERT_TRUE(StepUntilIdle());
  std::vector<int> kinds;
  std::vector<int> cascades;
  for (const MoveStatData& move : Moves()) {
    kinds.push_back(move.kind);
    cascades.push_back(move.cascade);
  }
  EXPECT_EQ(kinds, std::vector<int>({1, 3, 3, 3}));
  EXPECT_EQ(cascades, std::vector<int>({0, 1, 2, 3}));
  std::vector<std::string> falls;
  for (const std::string& sound : TakeSounds())
    if (sound.find("fall") != std::string::npos) falls.push_back(sound);
  EXPECT_EQ(falls, std::vector<std::string>({"queued fall0", "queued fall1", "queued fall1", "queued fall1"}));
  EXPECT_EQ(Field().GetStatistics().max_fall_sequence, 4);
}

TEST_F(FieldScoringTest, LongLineAndComboNumbersShowForAMoveOnly) {
  // Swapping 2 and 6 makes two parallel lines of four.
  Play({
      "10c1 10c1 10c2 10c1",
      "10c2 10c2 10c1 10c2",
      "10c3 10c4 10c5 10c3",
      "10c4 10c5 10c3 10c4",
  });
  Click(2);
  Click(6);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(TakeNumbers(), std::vector<std::string>({"match:4", "combo:2"}));
  // Right and left of the point between the swapped cells, match_combo_distance (40)
  // apart; a one-digit number starts half its width and height before its point.
  const core::vec2 a = driver->CellCenter(2);
  const core::vec2 b = driver->CellCenter(6);
  const float x = (a.x + b.x) / 2.0f;
  const float y = (a.y + b.y) / 2.0f;
  char match_at[64];
  char combo_at[64];
  std::snprintf(match_at, sizeof match_at, "(%g,%g)", static_cast<double>(x + 20 - 5), static_cast<double>(y - 5));
  std::snprintf(combo_at, sizeof combo_at, "(%g,%g)", static_cast<double>(x - 20 - 5), static_cast<double>(y - 5));
  EXPECT_EQ(number_points, std::vector<std::string>({match_at, combo_at}));
  ASSERT_EQ(Moves().size(), 1u);
  EXPECT_EQ(Moves()[0].n_matches, 2);
  EXPECT_EQ(Moves()[0].n_combo_lines, 2);
  EXPECT_EQ(Moves()[0].max_length, 4);

  // A line of five that no move made: its score numbers fly (blitz shows points, 10 x 4
  // for five), never its length.
  Record().game_mode = GAME_MODE_BLITZ;
  Play({"10c2 10c3 10c4 10c5 10c2", "10c3 10c4 10c5 10c2 10c3", "10c4 10c5 10c2 10c3 10c4"});
  LineUp({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}});
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(TakeNumbers(), std::vector<std::string>(5, "score:30"));
  ASSERT_FALSE(Moves().empty());
  EXPECT_EQ(Moves().back().kind, MoveStatData::KIND_CASCADE);
  EXPECT_EQ(Moves().back().max_length, 5);
}

// Five blocks of four columns; in each, swapping its second column's two top chips lines
// up three of chip 6 on the top row.
TEST_F(FieldScoringTest, TheFifthChainedMoveAddsTheChainLength) {
  std::vector<std::string> rows(3);
  for (int block = 0; block < 5; ++block) {
    rows[0] += "10c6 10c2 10c6 10c8 ";
    rows[1] += "10c9 10c6 10c9 10c7 ";
    rows[2] += "10c7 10c8 10c7 10c9 ";
  }
  Play(rows);
  std::vector<std::vector<std::string>> numbers;
  for (int block = 0; block < 5; ++block) {
    Click(4 * block + 1);
    Click(4 * block + 21);
    ASSERT_TRUE(StepUntilIdle()) << block;
    numbers.push_back(TakeNumbers());
  }
  const std::vector<MoveStatData> moves = Moves();
  ASSERT_EQ(moves.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(moves[i].resources[4], 3 * 5);
    EXPECT_EQ(moves[i].resources[1], 3 * 3);
    EXPECT_EQ(numbers[i], std::vector<std::string>(3, "score:3"));
  }
  // Score 5 + 5 and amount 3 + 5 for each of the three chips.
  EXPECT_EQ(moves[4].resources[4], 3 * 10);
  EXPECT_EQ(moves[4].resources[1], 3 * 8);
  EXPECT_EQ(numbers[4], std::vector<std::string>(3, "score:8"));

  // The window closes: the chain shows its length and sounds.
  for (int i = 0; i < 100 && Field().GetChainMoves() != 0; ++i) Step();
  EXPECT_EQ(TakeNumbers(), std::vector<std::string>({"chain:5"}));
  const std::vector<std::string> sounds = TakeSounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "queued chained"), sounds.end());
}

TEST_F(FieldScoringTest, AChestPaysItsAmountTimesTheEpochAfterTheFirst) {
  Record().epoch = 2;
  Play({
      "10c1 10c2 10c1 10c3",
      "10c4 10c30 10c5 10c2",
      "10c2 10c3 10c4 10c5",
      "10c5 10c4 10c2 10c1",
  });
  Click(5);
  Click(5);
  ASSERT_TRUE(StepUntilIdle());
  // Four of resource 3, three times; its number is the food prize's.
  EXPECT_EQ(Record().GetResource(3), 12);
  EXPECT_EQ(Field().GetStatistics().resources[3], 12);
  EXPECT_EQ(Field().GetStatistics().resources[4], 50);
  EXPECT_EQ(Field().GetStatistics().lock_statistics.n_chests_broke, 1);
  EXPECT_EQ(TakeNumbers(), std::vector<std::string>({"food:12"}));
}

// Swapping 2 and 6 lines up three bonus chips (two of bonus charge 0 each, score 4).
TEST_F(FieldScoringTest, BonusChipsFlyWhileTheirChargeHasRoom) {
  const std::vector<std::string> board = {
      "10c11 10c11 10c2  10c3",
      "10c4  10c5  10c11 10c1",
      "10c1  10c2  10c3  10c4",
      "10c5  10c1  10c2  10c3",
  };
  for (int charge : {10, 0}) {
    SCOPED_TRACE(charge);
    Record().SetResourceLimits(10, 0, 10);
    Record().SetResource(10, charge);
    Record().SetResource(4, 0);
    Play(board);
    Click(2);
    Click(6);
    ASSERT_TRUE(StepUntilIdle());
    int flights = 0;
    for (const std::string& call : Host().calls) flights += call.rfind("AddFlyingChip", 0) == 0;
    EXPECT_EQ(Field().GetStatistics().resources[4], 12);
    EXPECT_EQ(Field().GetStatistics().resources[10], 0) << "a flight's amount is the player's, on arrival";
    EXPECT_TRUE(TakeNumbers().empty());
    EXPECT_EQ(CountType(11), 0);
    if (charge == 10) {
      // Full: broken like any chip, adding nothing.
      EXPECT_EQ(flights, 0);
      EXPECT_EQ(Record().GetResource(10), 10);
    } else {
      EXPECT_EQ(flights, 3);
      EXPECT_EQ(Record().GetResource(10), 6);
    }
  }
}

// With a picture, each chip flies along its path to its button, one cell delay after the
// other, and its amount arrives when it lands.
TEST_F(FieldScoringTest, BonusChipsFlyToTheirButtonOneAfterTheOther) {
  UseBonusPictures();
  Record().SetResourceLimits(10, 0, 10);

  Play({
      "10c11 10c11 10c2  10c3",
      "10c4  10c5  10c11 10c1",
      "10c1  10c2  10c3  10c4",
      "10c5  10c1  10c2  10c3",
  });
  Click(2);
  Click(6);
  for (int i = 0; i < 100 && Moves().empty(); ++i) Step();
  const std::vector<std::shared_ptr<CFlyingChip>> flights = Host().FlyingChipsWidget()->GetFlights();
  ASSERT_EQ(flights.size(), 3u);
  std::vector<float> durations;
  for (const std::shared_ptr<CFlyingChip>& flight : flights) {
    EXPECT_EQ(flight->GetAmount(), 2);
    EXPECT_EQ(flight->GetResourceType(), 10);
    ASSERT_TRUE(flight->GetSprite());
    for (unsigned e = 0; e < flight->GetSprite()->GetEffectCount(); ++e)
      if (auto path = std::dynamic_pointer_cast<CTransformEffect>(flight->GetSprite()->GetEffect(static_cast<int>(e))))
        durations.push_back(path->GetDuration());
  }
  ASSERT_EQ(durations.size(), 3u);
  EXPECT_NEAR(durations[0], 0.8f, 1e-4f);
  EXPECT_NEAR(durations[1], 1.05f, 1e-4f);
  EXPECT_NEAR(durations[2], 1.3f, 1e-4f);
  EXPECT_EQ(Record().GetResource(10), 0) << "nothing before they land";

  const std::shared_ptr<CSprite> last = flights[2]->GetSprite();
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(Record().GetResource(10), 6);
  const core::vec2 button = FieldTestHost::BonusButtonPosition(0);
  EXPECT_NEAR(last->GetPosition().x, button.x, 0.5f);
  EXPECT_NEAR(last->GetPosition().y, button.y, 0.5f);
}

// Chips still in the air count against their charge: a second resolution before they land
// finds the charge full.
TEST_F(FieldScoringTest, ChipsInTheAirFillTheChargeForTheNextResolution) {
  UseBonusPictures();
  Record().SetResourceLimits(10, 0, 4);
  // Swapping 2 and 10, then 6 and 14, lines up three bonus chips twice.
  Play({
      "10c11 10c11 10c2  10c3 10c11 10c11 10c4  10c5",
      "10c4  10c5  10c11 10c1 10c2  10c3  10c11 10c1",
      "10c1  10c2  10c3  10c4 10c5  10c1  10c2  10c3",
      "10c3  10c4  10c5  10c1 10c2  10c3  10c4  10c5",
  });
  Click(2);
  Click(10);
  for (int i = 0; i < 100 && Moves().empty(); ++i) Step();
  Click(6);
  Click(14);
  for (int i = 0; i < 100 && Moves().size() < 2; ++i) Step();
  ASSERT_EQ(Moves().size(), 2u);
  ASSERT_EQ(Host().FlyingChipsWidget()->GetFlights().size(), 3u) << "the first move's flights are still in the air";
  ASSERT_TRUE(StepUntilIdle());
  int flights = 0;
  for (const std::string& call : Host().calls) flights += call.rfind("AddFlyingChip", 0) == 0;
  EXPECT_EQ(flights, 3);
  EXPECT_EQ(CountType(11), 0) << "the second line broke without flying";
  EXPECT_EQ(Record().GetResource(10), 4);
}

// Puzzle balls broken by the player's move lay the level's puzzle power on their tiles;
// broken any other way they lay nothing and count as evaded.
TEST_F(FieldScoringTest, PuzzleBallsLayPuzzlesOnlyFromAMove) {
  const std::vector<std::string> board = {
      "10c20 10c20 10c2  10c3",
      "10c4  10c5  10c20 10c1",
      "10c1  10c2  10c3  10c4",
      "10c5  10c1  10c2  10c3",
  };
  const std::string settings = "puzzle_ball_power 1\npuzzle 10 0\npuzzle 11 0\n";
  Play(board, settings);
  const int layers_before = Field().GetStatistics().puzzle_statistics.n_puzzles;
  Click(2);
  Click(6);
  ASSERT_TRUE(StepUntilIdle());
  for (int cell : {0, 1, 2}) EXPECT_EQ(Field().GetTiles().GetPuzzleCount(cell), 1) << cell;
  EXPECT_EQ(Field().GetStatistics().puzzle_statistics.n_puzzles, layers_before + 3);
  EXPECT_EQ(Field().GetStatistics().lock_statistics.n_puzzle_chips_evaded, 0);

  Play(board, settings);
  LineUp({{8, 20}, {9, 20}, {10, 20}});
  ASSERT_TRUE(StepUntilIdle());
  for (int cell : {8, 9, 10}) EXPECT_EQ(Field().GetTiles().GetPuzzleCount(cell), 0) << cell;
  EXPECT_EQ(Field().GetStatistics().lock_statistics.n_puzzle_chips_evaded, 3);
}

// Where two lines cross, the cell takes one hit per chip type of its lines.
TEST_F(FieldScoringTest, CrossingLinesHitOncePerChipType) {
  // A locked multi ball where a line of 1 and a line of 2 cross: two hits, the lock and
  // the chip.
  const std::vector<std::string> board = {
      "10c7 10c8 10c21l 10c3",
      "10c4 10c5 10c6   10c4",
      "10c3 10c4 10c7   10c5",
      "10c5 10c3 10c4   10c1",
  };
  Play(board);
  LineUp({{0, 1}, {1, 1}, {6, 2}, {10, 2}});
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(CountType(21), 0);
  EXPECT_EQ(Field().GetStatistics().lock_statistics.n_locks_broke, 1);

  // A locked 1 where two lines of 1 cross: one hit, the lock only.
  std::vector<std::string> locked_one = board;
  locked_one[0] = "10c7 10c8 10c1l 10c3";
  Play(locked_one);
  // The board has no move, so chips may already have been broken at random: the 1s
  // outside the lines are counted as they are now.
  ASSERT_EQ(Field().GetChipType(2), 1);
  ASSERT_TRUE(Field().IsChipLocked(2));
  int ones_outside = 0;
  for (int cell = 0; cell < Field().GetChips().GetCellCount(); ++cell)
    if (cell != 0 && cell != 1 && cell != 6 && cell != 10 && Field().GetChips().GetChipType(cell) == 1) ++ones_outside;
  LineUp({{0, 1}, {1, 1}, {6, 1}, {10, 1}});
  // Counted as the chips start to fall: what falls and slides after that may line up more.
  for (int frame = 0; frame < 200 && Field().GetFallWait() == 0.0f; ++frame) driver->Step(0.01f);
  ASSERT_GT(Field().GetFallWait(), 0.0f);
  EXPECT_EQ(CountType(1), ones_outside) << "the unlocked chip and every 1 outside the lines stay";
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(Field().GetStatistics().lock_statistics.n_locks_broke, 1);
  EXPECT_EQ(Field().GetStatistics().lock_statistics.n_locked_chips_broke, 1);
}

// Nine kinds on nine cells: no move. Two cells have no puzzle layer.
TEST_F(FieldScoringTest, WithNoMoveLeftTwoChipsBreakOffThePuzzlesWithoutScore) {
  CGameField::LoadSettings(XmlRoot(RulesCommonSettings("0.5")));
  Load({
      "11c1 11c2 10c3",
      "11c4 11c5 11c6",
      "10c7 11c8 11c9",
  });
  for (int i = 0; i < 200 && Moves().empty(); ++i) Step();
  ASSERT_EQ(Moves().size(), 1u);
  const MoveStatData kill = Moves()[0];
  EXPECT_EQ(kill.kind, MoveStatData::KIND_NO_MOVE_KILL);
  EXPECT_EQ(std::vector<int>(kill.resources, kill.resources + 20), std::vector<int>(20, 0));
  EXPECT_EQ(kill.n_matches + kill.max_length + kill.n_puzzles_broken, 0);
  std::vector<int> dying;
  for (int cell = 0; cell < 9; ++cell)
    if (Field().GetChips().GetCell(cell)->_cell_state == CChipsField::CELL_DYING) dying.push_back(cell);
  EXPECT_EQ(dying, std::vector<int>({2, 6}));
  EXPECT_EQ(Field().GetStatistics().resources[4], 0);
  EXPECT_TRUE(TakeNumbers().empty());
}

}  // namespace
}  // namespace zant::test
