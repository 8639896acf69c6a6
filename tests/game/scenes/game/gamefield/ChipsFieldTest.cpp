// The chips field's cells: load and write, cell life, locks, freezes and covers, the
// states' effects, the queries and the drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "effects/CScaleEffect.h"
#include "effects/CTransparencyEffect.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "support/ChipsFieldFixture.h"
#include "support/ScopedHeadlessGraphics.h"

namespace {

using namespace zant;
using test::ChipsFieldTest;

// A 3 x 3 field of plain floor whose bottom-middle cell (7) is the one under test: nothing
// above it can fall into it and nothing lies below it.
std::string OneCellBoard(const std::string& token, const std::string& settings = "use_ball_types 1 2 3\n") {
  // The token stands at column 1 of row 2, so its index is 1 + 2 * 3 = 7. The settings text has to
  // end with a newline because "board" is appended straight after it. The result ends with a
  // newline too, so a caller can append a fourth row, whose cells are 9 to 11.
  return settings + "board\n10 10 10\n10 10 10\n10 " + token + " 10\n";
}

// The Ball element the writer makes of a record.
std::string BallText(const LevelBallData& ball) {
  LevelData data;
  data.width = data.height = 3;
  LevelCellData cell;
  cell.tile.type = 1;
  cell.ball = ball;
  data.cells.push_back(cell);
  const std::string text = WriteLevelText(data);
  // The search for the end starts at the Ball itself, so an element closed before it cannot end
  // the cut, and end + 2 keeps the two characters of the closing mark. If the writer gave no Ball,
  // start would be npos and substr would throw.
  const size_t start = text.find("<Ball");
  const size_t end = text.find("/>", start);
  return text.substr(start, end + 2 - start);
}

// A line matches only as a whole, so the expected text has to carry everything the log or the fake
// receiver records, such as the "queued " in front of a sound.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(ChipsFieldTest, LoadAndWriteBackTable) {
  struct Case {
    const char* token;
    int lock;  // written over the board's, when not 0
    int state;
    bool open;
    // The look of the freeze object: -1 shows nothing, 0 is the cover, and 1 or 2 is ice with that
    // many layers left.
    int freeze_type;
    int chip_type;  // GetChipType
    int locks;
    const char* ball;  // what WriteBall gives, through the level writer
  };
  // Ice wins over a cover: "10dF" loads as frozen and is written with its freeze alone. A lock of
  // 5 and one of -1 both end as two layers, and both are written back as 2.
  const Case cases[] = {
      {"10F", 0, CChipsField::CELL_FROZEN, false, 2, 0, 0, "<Ball active=\"1\" freeze=\"2\"  />"},
      {"10d", 0, CChipsField::CELL_EMPTY, false, 0, 0, 0, "<Ball active=\"1\" disable=\"1\"  />"},
      {"10dF", 0, CChipsField::CELL_FROZEN, false, 2, 0, 0, "<Ball active=\"1\" freeze=\"2\"  />"},
      {"10gc2", 0, CChipsField::CELL_OCCUPIED, true, -1, 2, 0, "<Ball type=\"2\" active=\"1\" generator=\"1\"  />"},
      {"10i", 0, CChipsField::CELL_INACTIVE, false, -1, 0, 0, "<Ball  />"},
      {"10c2", 0, CChipsField::CELL_OCCUPIED, true, -1, 2, 0, "<Ball type=\"2\" active=\"1\"  />"},
      {"10c2", 5, CChipsField::CELL_OCCUPIED, true, -1, 2, 2, "<Ball type=\"2\" active=\"1\" lock=\"2\"  />"},
      {"10c2", -1, CChipsField::CELL_OCCUPIED, true, -1, 2, 2, "<Ball type=\"2\" active=\"1\" lock=\"2\"  />"},
      {"10c3l", 0, CChipsField::CELL_OCCUPIED, true, -1, 3, 1, "<Ball type=\"3\" active=\"1\" lock=\"1\"  />"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.token) + " lock " + std::to_string(c.lock));
    LevelData data = Board(OneCellBoard(c.token));
    // The lock goes into the parsed record of cell 7, and the record is then written to text and
    // loaded, so the out-of-range value takes the same way into the field as one from a level
    // file.
    for (LevelCellData& cell : data.cells)
      if (cell.x == 1 && cell.y == 2 && c.lock != 0) cell.ball.lock = c.lock;
    LoadText(WriteLevelText(data), false);
    const CChipsField::Cell& cell = CellAt(7);
    EXPECT_EQ(cell._index, 7);
    EXPECT_EQ(cell._cell_state, c.state);
    EXPECT_EQ(cell._open, c.open);
    EXPECT_EQ(cell._freeze.GetType(), c.freeze_type);
    EXPECT_EQ(field->GetChipType(7), c.chip_type);
    EXPECT_EQ(cell._chip ? static_cast<int>(cell._chip->GetLockCount()) : 0, c.locks);
    LevelBallData ball;
    field->WriteBall(7, ball);
    EXPECT_EQ(BallText(ball), c.ball);
  }
  // This holds for the locks of 5 and -1 as well: a lock count is brought into range silently,
  // while a freeze count out of range leaves a warning.
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(ChipsFieldTest, FreezeCountsAreClampedWithAWarning) {
  struct Case {
    int freeze;
    int kept;
    const char* warning;
  };
  // The kept range is 0 to 255, and the warning names the cell, the value read and the value kept.
  // The third case is far beyond the range and still has to end at 255 instead of wrapping round.
  const Case cases[] = {
      {300, 255, "ChipsField: cell 7: freeze 300 clamped to 255."},
      {-4, 0, "ChipsField: cell 7: freeze -4 clamped to 0."},
      {2000000000, 255, "ChipsField: cell 7: freeze 2000000000 clamped to 255."},
  };
  for (const Case& c : cases) {
    log->Clear();
    LevelData data = Board(OneCellBoard("10"));
    for (LevelCellData& cell : data.cells)
      if (cell.x == 1 && cell.y == 2) cell.ball.freeze = c.freeze;
    LoadText(WriteLevelText(data), true);
    EXPECT_EQ(CellAt(7)._freeze_count, c.kept) << c.freeze;
    // The statistic counts layers, not cells, so this single frozen cell adds 255 to it.
    EXPECT_EQ(statistics.lock_statistics.n_freezes, c.kept) << c.freeze;
    EXPECT_TRUE(Contains(Warnings(), c.warning)) << c.freeze;
    // The record belongs to the fixture and outlives the case. It is cleared by hand so that the
    // 255 of the first case cannot show up in the count of 0 expected from the second.
    statistics = LevelPlayStatistics();
  }
}

TEST_F(ChipsFieldTest, UnusableTypesAreReplaced) {
  // 7 credits resource 1 as the level's 6 does; 5 and an unknown 9 credit nothing the
  // level uses; the level's own 1 stays.
  Load("use_ball_types 1 2 6\nboard\n10 10 10\n10 10 10\n10c7 10c5 10c9\n10c1 10c1 10c2\n");
  EXPECT_EQ(field->GetChipType(6), 6);
  const int plain_5 = field->GetChipType(7);
  // Type 6 is on the level's list but is not a plain type, so a random replacement can only be 1
  // or 2.
  const int plain_9 = field->GetChipType(8);
  EXPECT_TRUE(plain_5 == 1 || plain_5 == 2) << plain_5;
  EXPECT_TRUE(plain_9 == 1 || plain_9 == 2) << plain_9;
  EXPECT_EQ(field->GetChipType(9), 1);

  // The random choice is the engine's: the same seed gives the same picks.
  std::vector<int> first;
  std::vector<int> second;
  for (std::vector<int>* picks : {&first, &second}) {
    // The picks are made while the level loads, so the seed has to be set before each Load. Six
    // unusable chips take their replacements in turn, which means that another draw from the
    // engine during the load would shift the golden row below.
    core::SeedRandom(77);
    Load("use_ball_types 1 2 6\nboard\n10 10 10\n10c5 10c5 10c5\n10c5 10c5 10c5\n");
    for (int i = 3; i < 9; ++i) picks->push_back(field->GetChipType(i));
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, (std::vector<int>{1, 1, 2, 2, 2, 1}));  // golden for seed 77

  // No plain type and nothing crediting the same resource: no chip.
  Load(OneCellBoard("10c5", "use_ball_types 6\n"));
  EXPECT_FALSE(field->HasChip(7));
  // The cell itself stays in play, so it is empty and not inactive: a chip may still fall into it.
  EXPECT_EQ(CellAt(7)._cell_state, CChipsField::CELL_EMPTY);
}

TEST_F(ChipsFieldTest, GeneratorsKeepTheDocumentOrder) {
  // The level is given as XML so that its Cell elements can stand out of row order. With index x +
  // y * 3 the active generators are 2, 0 and 4, in that order. The one at (1, 0) is not active,
  // and the one at x = 5 lies outside the field, so neither is listed.
  const std::string text =
      "<Level><Settings use_ball_types='1 2'/><Field width='3' height='3'>"
      "<Cell x='2' y='0'><Ball active='1' generator='1'/></Cell>"
      "<Cell x='0' y='0'><Ball active='1' generator='1'/></Cell>"
      "<Cell x='1' y='0'><Ball generator='1'/></Cell>"
      "<Cell x='1' y='1'><Ball active='1' generator='1'/></Cell>"
      "<Cell x='5' y='0'><Ball active='1' generator='1'/></Cell>"
      "</Field></Level>";
  LoadText(text, false);
  EXPECT_EQ(field->GetGenerators(), (std::vector<int>{2, 0, 4}));
  EXPECT_FALSE(CellAt(1)._generator);                            // not active
  EXPECT_EQ(CellAt(8)._cell_state, CChipsField::CELL_INACTIVE);  // no Cell element
}

TEST_F(ChipsFieldTest, StatisticsCountOnlyOnAFreshStart) {
  // Layers are summed over the cells: F is two and f is one, which makes 3 freezes, and L and l
  // make 3 locks in the same way. Locked chips are counted once each, however many layers they
  // have, which makes 2.
  const std::string board = "allow_ball_types 3\nboard\n10F 10f 10\n10 10 10\n10c1L 10c1l 10c2\n";
  Load(board, true);
  // A reference into the fixture's record, not a copy. The assignment further down replaces the
  // contents of the same object, so the later checks through this name see the cleared counts and
  // whatever the second load added to them.
  const LockStatistics& lock = statistics.lock_statistics;
  EXPECT_EQ(lock.n_freezes, 3);
  EXPECT_EQ(lock.n_locks, 3);
  EXPECT_EQ(lock.n_locked_chips, 2);
  EXPECT_EQ(field->GetLevelTypes().size(), 3u);
  EXPECT_EQ(field->GetFrozen(), (std::vector<int>{0, 1}));

  statistics = LevelPlayStatistics();
  // A load that is not a fresh start takes the chip kinds from the text, so the list has to be put
  // in front. The frozen cells are still collected, because play needs them; only the counting is
  // left out.
  Load("use_ball_types 1 2 3\n" + board, false);
  EXPECT_EQ(lock.n_freezes, 0);
  EXPECT_EQ(lock.n_locks, 0);
  EXPECT_EQ(lock.n_locked_chips, 0);
  EXPECT_EQ(field->GetFrozen(), (std::vector<int>{0, 1}));
}

TEST_F(ChipsFieldTest, ALevelWithoutChipTypesLoadsEmptyAndSaysSo) {
  // Neither 9 nor 8 is a usable type, so the level's list ends up empty. The three chips of the
  // last row then have nothing to be replaced with and vanish, while the generators stay
  // registered without a chip.
  Load("use_ball_types 9 8\nboard\n10g 10g 10g\n10 10 10\n10c1 10c2 10c3\n");
  EXPECT_TRUE(field->GetLevelTypes().empty());
  EXPECT_TRUE(Contains(log->Lines("Error"), "ChipsField: the level has no chip types; generators stay empty."));
  for (int i = 0; i < field->GetCellCount(); ++i) EXPECT_FALSE(field->HasChip(i)) << i;
  EXPECT_EQ(field->GetGenerators().size(), 3u);
}

TEST_F(ChipsFieldTest, AFrozenCellIgnoresItsChipAndThawsEmpty) {
  Load(OneCellBoard("10fc2"));
  EXPECT_TRUE(Contains(Warnings(), "ChipsField: cell 7 is frozen; its chip type 2 is ignored."));
  CChipsField::Cell& cell = CellAt(7);
  EXPECT_EQ(cell._cell_state, CChipsField::CELL_FROZEN);
  EXPECT_FALSE(cell._chip);
  // The only layer goes, but the cell does not open at once: it thaws until its countdown runs
  // out, and the following step of 0.1 s is enough for that. The ignored chip does not come back
  // afterwards.
  cell.BreakFreeze(true);
  EXPECT_EQ(cell._cell_state, CChipsField::CELL_THAWING);
  Step(0.1f);
  EXPECT_EQ(cell._cell_state, CChipsField::CELL_EMPTY);
  EXPECT_TRUE(cell._open);
  EXPECT_FALSE(cell._chip);
}

// A cell out of play keeps no chip: it could never move or match, and written back it
// would come back in play.
TEST_F(ChipsFieldTest, AnInactiveCellIgnoresItsChipAndIsWrittenWithout) {
  LevelData data = Board(OneCellBoard("10c2"));
  // Only the active flag of the parsed record is cleared. Its chip type of 2 stays and is written
  // to the text, which gives the loader an inactive cell that still names a chip.
  for (LevelCellData& cell : data.cells)
    if (cell.x == 1 && cell.y == 2) cell.ball.active = false;
  LoadText(WriteLevelText(data), false);
  EXPECT_TRUE(Contains(Warnings(), "ChipsField: cell 7 is not active; its chip type 2 is ignored."));
  const CChipsField::Cell& cell = CellAt(7);
  EXPECT_EQ(cell._cell_state, CChipsField::CELL_INACTIVE);
  EXPECT_FALSE(cell._open);
  EXPECT_FALSE(cell._chip);
  EXPECT_EQ(field->GetChipType(7), 0);
  LevelBallData ball;
  field->WriteBall(7, ball);
  EXPECT_EQ(BallText(ball), "<Ball  />");
}

// Each state's step of Cell::Update, with the flags it reports.
TEST_F(ChipsFieldTest, CellUpdateStateTable) {
  struct Case {
    const char* what;
    // Runs on cell 7 just after a load has put a resting chip of type 2 there, so a case changes
    // only what it needs; those for states without a chip have to drop it first.
    std::function<void(CChipsField::Cell&)> arrange;
    // The bits Cell::Update returns: 1 when the cell became empty, 2 on top of that when its ice
    // was gone for good, 4 when a chip finished appearing, and 8 when the countdown of an occupied
    // cell ran out. A finished thaw therefore gives 1 + 2 = 3.
    int flags;
    int state;
    bool has_chip;
  };
  const float die = CChipsField::Settings().ball_die_time;
  const std::vector<Case> cases = {
      {"waiting, countdown running",
       [](CChipsField::Cell& c) {
         c._chip.reset();
         c._cell_state = CChipsField::CELL_WAITING;
         c.StartCountdown(1.0f);
       },
       0, CChipsField::CELL_WAITING, false},
      {"waiting, countdown out",
       [](CChipsField::Cell& c) {
         c._chip.reset();
         c._cell_state = CChipsField::CELL_WAITING;
         c.StartCountdown(0.0f);
       },
       1, CChipsField::CELL_EMPTY, false},
      {"waiting, countdown stopped",
       [](CChipsField::Cell& c) {
         c._chip.reset();
         // The countdown was not started, and a stopped countdown is not one that has run out. The
         // cell goes on waiting, so whoever puts a cell into this state must start its countdown
         // too.
         c._cell_state = CChipsField::CELL_WAITING;
       },
       0, CChipsField::CELL_WAITING, false},
      {"thawing, no layers left",
       [](CChipsField::Cell& c) {
         c._chip.reset();
         c._cell_state = CChipsField::CELL_THAWING;
         c.StartCountdown(0.0f);
       },
       3, CChipsField::CELL_EMPTY, false},
      {"thawing, layers left",
       [](CChipsField::Cell& c) {
         c._chip.reset();
         c._cell_state = CChipsField::CELL_THAWING;
         // A layer is still there when the pause ends, so the cell goes back to frozen. It reports
         // nothing, because it neither emptied nor opened.
         c._freeze_count = 1;
         c.StartCountdown(0.0f);
       },
       0, CChipsField::CELL_FROZEN, false},
      {"occupied, appeared", [](CChipsField::Cell& c) { c._chip->SetState(CREATE, false); }, 4,
       CChipsField::CELL_OCCUPIED, true},
      {"occupied, still appearing",
       [](CChipsField::Cell& c) {
         // A chip leaves CREATE only when its effects are gone. The fade of 1 s outlasts the step
         // of 0.016 s, so the state stays and bit 4 is not reported; the case before has no effect
         // and finishes at once.
         c._chip->SetState(CREATE, false);
         CTransparencyEffect::Params fade;
         fade.duration = 1.0f;
         fade.from = 1.0f;
         c._chip->AddEffect(std::make_shared<CTransparencyEffect>(fade), false);
       },
       0, CChipsField::CELL_OCCUPIED, true},
      {"occupied, landed", [](CChipsField::Cell& c) { c._chip->SetState(STOP, false); }, 0, CChipsField::CELL_OCCUPIED,
       true},
      {"occupied, countdown out", [](CChipsField::Cell& c) { c.StartCountdown(0.0f); }, 8, CChipsField::CELL_OCCUPIED,
       true},
      {"moving, arrived", [](CChipsField::Cell& c) { c._cell_state = CChipsField::CELL_MOVING; }, 0,
       CChipsField::CELL_OCCUPIED, true},
      {"dying, effect gone", [](CChipsField::Cell& c) { c._cell_state = CChipsField::CELL_DYING; }, 1,
       CChipsField::CELL_EMPTY, false},
      {"dying, still shrinking",
       [die](CChipsField::Cell& c) {
         // A dying cell waits for the chip's effect in the same way. The chip is dropped and the
         // cell emptied only when the shrinking is over, so a DYING cell whose chip has no effect
         // empties in the first step.
         c._cell_state = CChipsField::CELL_DYING;
         CScaleEffect::Params shrink;
         shrink.duration = die;
         shrink.to = -3.0f;
         c._chip->AddEffect(std::make_shared<CScaleEffect>(shrink), false);
       },
       0, CChipsField::CELL_DYING, true},
      {"frozen",
       [](CChipsField::Cell& c) {
         c._chip.reset();
         c._cell_state = CChipsField::CELL_FROZEN;
         // Even a countdown that has run out does not move a frozen cell: its ice gives way to
         // BreakFreeze, not to time.
         c.StartCountdown(0.0f);
       },
       0, CChipsField::CELL_FROZEN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new load for each case, so that no state, countdown or effect is carried over from the
    // case before.
    Load(OneCellBoard("10c2"));
    CChipsField::Cell& cell = CellAt(7);
    c.arrange(cell);
    EXPECT_EQ(cell.Update(0.016f), c.flags);
    EXPECT_EQ(cell._cell_state, c.state);
    EXPECT_EQ(cell._chip != nullptr, c.has_chip);
    // The chip object has its own state beside the cell's. A chip that has appeared or landed
    // falls back to DEFAULT, while one that is still fading in stays in CREATE.
    if (c.has_chip && c.state == CChipsField::CELL_OCCUPIED && c.flags != 8) {
      const bool appearing = std::string(c.what) == "occupied, still appearing";
      EXPECT_EQ(cell._chip->GetChipObject().GetState(), appearing ? CREATE : DEFAULT);
    }
    // 9 is 1 + 8: the cell emptied or its countdown ran out. The countdown has to be stopped by
    // then, or the same end would be reported again in the next frame.
    if (c.flags & 9) {
      EXPECT_TRUE(cell._countdown.IsStopped());
    }
  }
}

TEST_F(ChipsFieldTest, UpdateCellsSetsTheFieldFlags) {
  Load("use_ball_types 1 2 3\nboard\n10 10 10\n10c1 10c2 10c1\n10c2 10c1 10c2\n");
  // The types, the move count and the hints are worked out first, so that the dirty flags seen
  // after the step must come from the step and not from the load.
  field->RefreshChipTypes();
  ASSERT_FALSE(field->IsTypesDirty());
  field->CountMoves();
  field->FindHintMoves(4);
  // Chip 3 is in CREATE without an effect and so finishes appearing in the next step, and cell 8
  // has a countdown of zero. The field's flags have to gather the reports of both cells.
  ChipAt(3).SetState(CREATE, false);
  CellAt(8).StartCountdown(0.0f);
  Step(0.016f);
  EXPECT_TRUE(field->IsBusy());
  EXPECT_FALSE(field->WasEmptied());
  EXPECT_TRUE(field->IsCountdownDone());
  EXPECT_TRUE(field->IsTypesDirty());
  EXPECT_TRUE(field->IsMovesDirty());
  EXPECT_TRUE(field->IsHintDirty());

  field->SetChipState(4, DEAD, true);
  // One step longer than the shrinking, so the chip's effect ends and the cell empties within it.
  Step(CChipsField::Settings().ball_die_time + 0.1f);
  EXPECT_TRUE(field->WasEmptied());
  EXPECT_FALSE(field->HasChip(4));
  EXPECT_FALSE(field->IsCountdownDone());
  // The flags tell about the last step alone. Nothing happens in this one, so they drop; code that
  // reacts to WasEmptied has to ask before the next UpdateCells.
  Step(0.016f);
  EXPECT_FALSE(field->IsBusy());
  EXPECT_FALSE(field->WasEmptied());
}

TEST_F(ChipsFieldTest, AThawOpensItsColumnDownToTheNextFreeze) {
  Load("use_ball_types 1 2 3\nboard\n10 10f 10\n10 10d 10\n10 10f 10\n10 10d 10\n10 10 10\n");
  // Column 1 holds the indexes 1, 4, 7, 10 and 13. Ice at 1 and 7 and covers at 4 and 10 make four
  // closed cells, and only plain floor lies at 13.
  for (int index : {1, 4, 7, 10}) EXPECT_FALSE(CellAt(index)._open) << index;
  CellAt(1).BreakFreeze(true);
  Step(0.05f);
  EXPECT_FALSE(CellAt(1)._open);
  // Together 0.11 s, which is past the pause after the break. Opening runs down from cell 1
  // through the cover at 4 and stops at the ice of 7, so 10 stays closed until that ice goes too.
  Step(0.06f);
  EXPECT_TRUE(CellAt(1)._open);
  EXPECT_TRUE(CellAt(4)._open);
  EXPECT_FALSE(CellAt(7)._open);
  EXPECT_FALSE(CellAt(10)._open);
  EXPECT_TRUE(CellAt(13)._open);
  EXPECT_EQ(CellAt(4)._freeze.GetType(), 0);  // the cover stays until a chip enters
}

// A chip that has fallen far enough breaks one layer of the ice below it per landing.
TEST_F(ChipsFieldTest, FallsBreakFreezeLayers) {
  // Chip 4 stands right above the ice of cell 7. The cells beside the ice are inactive, so the
  // other two chips of the row have nowhere to fall while the level loads.
  Load("use_ball_types 1 2 3\nboard\n10 10 10\n10c1 10c2 10c1\n10i 10F 10i\n");
  ASSERT_EQ(field->GetFrozen(), (std::vector<int>{7}));
  CellAt(7)._freeze_count = 2;
  // One short of the three falls that n_falls_for_kill_freeze asks for by default, so the ice
  // holds.
  ChipAt(4).SetFalls(2);
  field->BreakFreezesByFalls();
  EXPECT_EQ(CellAt(7)._freeze_count, 2);

  ChipAt(4).SetFalls(3);
  field->BreakFreezesByFalls();
  EXPECT_EQ(CellAt(7)._freeze_count, 1);
  EXPECT_EQ(CellAt(7)._freeze.GetType(), 1);
  EXPECT_EQ(CellAt(7)._cell_state, CChipsField::CELL_FROZEN);
  EXPECT_EQ(statistics.lock_statistics.n_freezes_broke, 1);
  EXPECT_TRUE(Contains(receivers.media.sounds, "queued thaw"));
  EXPECT_TRUE(Contains(explosions.lines, "ice at cell 7"));
  // One landing breaks one layer, however often the frame looks.
  EXPECT_EQ(ChipAt(4).GetFalls(), 0);
  field->BreakFreezesByFalls();
  EXPECT_EQ(CellAt(7)._freeze_count, 1);

  ChipAt(4).SetFalls(3);
  field->BreakFreezesByFalls();
  // With the last layer gone the cell leaves the frozen list and its freeze object shows nothing,
  // both at once. Only the opening waits: still thawing after 0.05 s, empty and open after 0.11 s.
  EXPECT_EQ(CellAt(7)._cell_state, CChipsField::CELL_THAWING);
  EXPECT_EQ(CellAt(7)._freeze.GetType(), -1);
  EXPECT_TRUE(field->GetFrozen().empty());
  EXPECT_EQ(statistics.lock_statistics.n_freezes_broke, 2);
  Step(0.05f);
  EXPECT_EQ(CellAt(7)._cell_state, CChipsField::CELL_THAWING);
  Step(0.06f);
  EXPECT_EQ(CellAt(7)._cell_state, CChipsField::CELL_EMPTY);
  EXPECT_TRUE(CellAt(7)._open);
  LevelBallData ball;
  field->WriteBall(7, ball);
  EXPECT_EQ(BallText(ball), "<Ball active=\"1\"  />");

  // A chip in a closed or moving cell breaks nothing.
  Load("use_ball_types 1 2 3\nboard\n10 10 10\n10c1 10c2 10c1\n10i 10F 10i\n");
  // Nine falls are well over the threshold, so only the guards can hold the break back. First the
  // cell is moving, then it is occupied again but closed, which tests each guard without the
  // other.
  ChipAt(4).SetFalls(9);
  CellAt(4)._cell_state = CChipsField::CELL_MOVING;
  field->BreakFreezesByFalls();
  CellAt(4)._cell_state = CChipsField::CELL_OCCUPIED;
  CellAt(4)._open = false;
  field->BreakFreezesByFalls();
  EXPECT_EQ(CellAt(7)._freeze_count, 2);
}

TEST_F(ChipsFieldTest, AChipEnteringACoveredCellBreaksTheCover) {
  Load(OneCellBoard("10dc2"));
  CChipsField::Cell& cell = CellAt(7);
  EXPECT_TRUE(cell._disabled);
  EXPECT_EQ(cell._freeze.GetType(), 0);
  // Breaking the cover costs the chip one of its falls, here 2 - 1 = 1. A chip that comes into a
  // covered cell with 3 falls therefore has 2 left, too few to break ice below it.
  cell._chip->SetFalls(2);
  cell.BreakCover();
  EXPECT_FALSE(cell._disabled);
  EXPECT_EQ(cell._freeze.GetType(), -1);
  EXPECT_EQ(cell._chip->GetFalls(), 1);
  EXPECT_TRUE(Contains(receivers.media.sounds, "queued tear"));
  EXPECT_TRUE(Contains(explosions.lines, "dust at cell 7"));
  LevelBallData ball;
  field->WriteBall(7, ball);
  EXPECT_FALSE(ball.disable);

  // Under ice the cover holds; without a cover nothing happens.
  Load(OneCellBoard("10dF"));
  CellAt(7).BreakCover();
  EXPECT_TRUE(CellAt(7)._disabled);
  // The first part of the test left its "dust" line here. The list is emptied so that an entry
  // after this point could only come from the cell without a cover.
  explosions.lines.clear();
  Load(OneCellBoard("10c1"));
  CellAt(7).BreakCover();
  EXPECT_TRUE(explosions.lines.empty());
}

TEST_F(ChipsFieldTest, LockBreaksAndTheirPause) {
  LevelData data = Board(OneCellBoard("10c2"));
  for (LevelCellData& cell : data.cells)
    if (cell.x == 1 && cell.y == 2) cell.ball.lock = 5;
  LoadText(WriteLevelText(data), true);
  ASSERT_EQ(ChipAt(7).GetLockCount(), 2u);
  // A lock holds the chip in its place but does not take it out of lines: it cannot be swapped,
  // yet it can still match.
  EXPECT_FALSE(field->IsSwappable(7));
  EXPECT_TRUE(field->IsMatchable(7));

  // The first of two layers goes and the chip is still locked, so no pause begins. The effect is
  // placed at the cell's centre: with cells of 48, cell 7 has x = 24 + 48 = 72 and y = 24 + 2 * 48
  // = 120.
  field->BreakLockAt(7, true);
  EXPECT_EQ(ChipAt(7).GetLockCount(), 1u);
  EXPECT_EQ(ChipAt(7).GetLockObject().GetType(), 1);
  EXPECT_TRUE(CellAt(7)._countdown.IsStopped());
  EXPECT_TRUE(Contains(receivers.media.sounds, "queued crack"));
  EXPECT_EQ(explosions.lines, (std::vector<std::string>{"shards at 72 120"}));
  EXPECT_EQ(statistics.lock_statistics.n_locks_broke, 1);
  EXPECT_EQ(statistics.lock_statistics.n_locked_chips_broke, 0);

  // The last layer frees the chip. Only now does the locked chip count as broken, and only now
  // does a countdown start, which keeps the field from being stable even though the chip may
  // already be swapped.
  field->BreakLockAt(7, true);
  EXPECT_FALSE(ChipAt(7).IsLocked());
  EXPECT_EQ(ChipAt(7).GetLockObject().GetType(), -1);
  EXPECT_EQ(statistics.lock_statistics.n_locks_broke, 2);
  EXPECT_EQ(statistics.lock_statistics.n_locked_chips_broke, 1);
  EXPECT_TRUE(field->IsSwappable(7));
  EXPECT_FALSE(field->IsStable());
  Step(0.05f);
  EXPECT_FALSE(field->IsStable());
  Step(0.06f);
  EXPECT_TRUE(field->IsCountdownDone());
  EXPECT_TRUE(CellAt(7)._countdown.IsStopped());
  // The step in which the countdown ends still carries its flag. One more step clears it, and then
  // the field is at rest.
  Step(0.016f);
  EXPECT_TRUE(field->IsStable());

  // An unlocked chip has nothing to break.
  field->BreakLockAt(7, true);
  EXPECT_EQ(statistics.lock_statistics.n_locks_broke, 2);
}

// The countdown's "start with a delay" runs on a running timer without moving its start.
TEST_F(ChipsFieldTest, ARestartedCountdownKeepsItsStart) {
  Load(OneCellBoard("10c2"));
  CChipsField::Cell& cell = CellAt(7);
  cell.StartCountdown(0.1f);
  Step(0.08f);
  // 0.08 + 0.03 = 0.11 s is past the 0.1 s counted from the first start. Had this call moved the
  // start, only 0.03 s would have gone by and the countdown would still be running.
  cell.StartCountdown(0.1f);
  Step(0.03f);
  EXPECT_TRUE(field->IsCountdownDone());
  EXPECT_TRUE(cell._countdown.IsStopped());
}

TEST_F(ChipsFieldTest, CreatedChipsFadeInFromTheFirstFrame) {
  Load(OneCellBoard("10"));
  // The arguments are the cell, the type, the lock layers, the falls already counted and the
  // length of the fade. No step is made before the checks that follow: the chip must start out
  // fully transparent, or it would flash up for a frame.
  ASSERT_TRUE(field->CreateChip(7, 3, 1, 2, 0.5f));
  CChip& chip = ChipAt(7);
  EXPECT_EQ(chip.GetType(), 3);
  EXPECT_EQ(chip.GetChipObject().GetState(), CREATE);
  EXPECT_FLOAT_EQ(chip.GetChipObject().GetTransparency(), 1.0f);
  EXPECT_EQ(chip.GetLockObject().GetEffectCount(), 1u);
  EXPECT_EQ(chip.GetFalls(), 2);
  EXPECT_EQ(CellAt(7)._cell_state, CChipsField::CELL_OCCUPIED);
  EXPECT_TRUE(field->IsCellPlaced(7));
  EXPECT_TRUE(Contains(receivers.media.sounds, "queued grow"));
  EXPECT_EQ(explosions.lines, (std::vector<std::string>{"spark at 72 120"}));

  Step(0.25f);
  // Half of the 0.5 s fade, and transparency runs from 1 down to 0, so 0.5 is left. The next step
  // brings the time to 0.55 s, past the end, and the effect is removed.
  EXPECT_NEAR(chip.GetChipObject().GetTransparency(), 0.5f, 0.01f);
  Step(0.3f);
  EXPECT_EQ(chip.GetChipObject().GetEffectCount(), 0u);
  Step(0.016f);
  EXPECT_EQ(chip.GetChipObject().GetState(), DEFAULT);

  // Without a fade the chip is at rest at once; outside the field nothing is made.
  ASSERT_TRUE(field->CreateChip(6, 2, 0, 0, 0.0f));
  EXPECT_EQ(ChipAt(6).GetChipObject().GetState(), DEFAULT);
  EXPECT_FLOAT_EQ(ChipAt(6).GetChipObject().GetTransparency(), 0.0f);
  EXPECT_FALSE(field->CreateChip(9, 2, 0, 0, 0.0f));
  EXPECT_FALSE(field->CreateChip(-1, 2, 0, 0, 0.0f));
}

TEST_F(ChipsFieldTest, StateSwitchesAndTheirEffects) {
  // A chest, a plain chip under a cover (whose freeze object shows a part) and a locked one.
  Load("use_ball_types 1 2 3\nboard\n10 10 10\n10 10 10\n10c30 10dc1 10c2l\n");
  const float die = CChipsField::Settings().ball_die_time;
  const float chest = 0.5f;
  // Only the chest's time is given, and settings that are absent keep their values, so the die
  // time read above still holds for the plain chips.
  CGameField::LoadSettings(test::XmlRoot("<Common chest_die_time='0.5'/>"));

  // Whatever is drawn with the chip has to go with it: the cover's freeze object gets an effect of
  // its own here, and so does the lock object of cell 8.
  field->SetChipState(7, DEAD, true);
  EXPECT_EQ(CellAt(7)._cell_state, CChipsField::CELL_DYING);
  EXPECT_EQ(CellAt(7)._freeze.GetEffectCount(), 1u);
  EXPECT_TRUE(Contains(receivers.media.sounds, "queued pop"));
  EXPECT_TRUE(Contains(explosions.lines, "burst at 72 120"));
  field->SetChipState(8, DEAD, true);
  EXPECT_EQ(ChipAt(8).GetLockObject().GetEffectCount(), 1u);
  field->SetChipState(6, DEAD, true);

  // After 0.25 s the plain chip is already shrinking, since a scale of 0 is full size and less is
  // smaller. The chest keeps its size until its time is up.
  Step(chest / 2);
  EXPECT_FLOAT_EQ(ChipAt(6).GetChipObject().GetScaleX(), 0.0f);
  EXPECT_LT(ChipAt(7).GetChipObject().GetScaleX(), 0.0f);
  // 0.25 + 0.26 = 0.51 s is past the chest's 0.5 s, so it is gone while the plain chip beside it
  // is still dying.
  Step(chest / 2 + 0.01f);
  Step(0.016f);
  EXPECT_FALSE(field->HasChip(6));
  EXPECT_EQ(CellAt(6)._cell_state, CChipsField::CELL_EMPTY);
  EXPECT_TRUE(field->HasChip(7));
  Step(die);
  Step(0.016f);
  EXPECT_FALSE(field->HasChip(7));
  EXPECT_FALSE(field->HasChip(8));

  // FLIGHT: the chip leaves at once and the cell waits.
  ASSERT_TRUE(field->CreateChip(6, 2, 0, 0, 0.0f));
  field->SetChipState(6, FLIGHT, true);
  EXPECT_FALSE(field->HasChip(6));
  EXPECT_EQ(CellAt(6)._cell_state, CChipsField::CELL_WAITING);
  // Just past the default delay_after_fly_away of 0.1 s. Until then the cell counts as waiting, so
  // nothing can fall into the place of the chip that left.
  Step(0.11f);
  EXPECT_EQ(CellAt(6)._cell_state, CChipsField::CELL_EMPTY);

  // Without animation only the chip object's state changes.
  ASSERT_TRUE(field->CreateChip(6, 2, 0, 0, 0.0f));
  field->SetChipState(6, DEAD, false);
  EXPECT_EQ(ChipAt(6).GetChipObject().GetState(), DEAD);
  EXPECT_EQ(CellAt(6)._cell_state, CChipsField::CELL_OCCUPIED);
  LevelBallData ball;
  field->WriteBall(6, ball);
  EXPECT_EQ(ball.chip_type, -1);  // a dying chip is not kept

  // CREATE and SELECT keep the chip in an occupied cell; CREATE fades it in.
  ASSERT_TRUE(field->CreateChip(3, 2, 0, 0, 0.0f));
  field->SetChipState(3, CREATE, true);
  EXPECT_EQ(CellAt(3)._cell_state, CChipsField::CELL_OCCUPIED);
  EXPECT_EQ(ChipAt(3).GetChipObject().GetEffectCount(), 1u);
  field->SetChipState(3, SELECT, true);
  EXPECT_EQ(ChipAt(3).GetChipObject().GetState(), SELECT);
  EXPECT_EQ(CellAt(3)._cell_state, CChipsField::CELL_OCCUPIED);
}

TEST_F(ChipsFieldTest, SwitchEffectsNeedAnExplosionContainer) {
  Load(OneCellBoard("10c2l"));
  // Without a container the switch effects are skipped and nothing else is: the lock still breaks,
  // the chip still dies, and the sounds are still queued.
  GetLevelDepot()->_explosion_container = nullptr;
  field->BreakLockAt(7, true);
  field->SetChipState(7, DEAD, true);
  EXPECT_TRUE(explosions.lines.empty());
  EXPECT_TRUE(Contains(receivers.media.sounds, "queued crack"));
  EXPECT_TRUE(Contains(receivers.media.sounds, "queued pop"));
}

TEST_F(ChipsFieldTest, EveryQueryAnswersItsDefaultOutsideTheField) {
  Load("use_ball_types 1 2 3\nboard\n10c1 10c2 10c1\n10c2 10c1 10c2\n10c1 10c2 10c3\n");
  // One below the range, the first index past the end of nine cells, and one far off. Calls that
  // change a cell must do nothing for them, and WriteBall leaves the record as it was, which is
  // written as an empty Ball.
  for (int index : {-1, 9, 1000}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(field->IsCellPlaced(index));
    EXPECT_EQ(field->GetChipType(index), 0);
    EXPECT_FALSE(field->HasChip(index));
    EXPECT_FALSE(field->IsChipReady(index));
    EXPECT_FALSE(field->IsMatchable(index));
    EXPECT_FALSE(field->IsSwappable(index));
    EXPECT_FALSE(field->IsMultiBall(index));
    EXPECT_FALSE(field->IsPrizeBall(index));
    EXPECT_EQ(field->GetCell(index), nullptr);
    std::vector<std::shared_ptr<AGfxObject>> sprites;
    field->CollectCellSprites(index, sprites, 4);
    EXPECT_TRUE(sprites.empty());
    field->SetChipState(index, DEAD, true);
    field->BreakLockAt(index, true);
    LevelBallData ball;
    field->WriteBall(index, ball);
    EXPECT_EQ(BallText(ball), "<Ball  />");
  }
  EXPECT_TRUE(explosions.lines.empty());
}

TEST_F(ChipsFieldTest, ChipQueries) {
  // Full columns, so nothing falls at load.
  Load("use_ball_types 1 2 11 21\nboard\n10c21 10c31 10i\n10c2 10c1l 10i\n10c1 10c20 10dc2\n");
  // The top row is the multi ball, a prize ball and an inactive cell. The prize ball is the
  // reverse of a locked chip: it may be swapped but joins no line.
  EXPECT_TRUE(field->IsMultiBall(0));
  EXPECT_TRUE(field->IsMatchable(0));
  EXPECT_TRUE(field->IsPrizeBall(1));
  EXPECT_TRUE(field->IsChipReady(1));
  EXPECT_FALSE(field->IsMatchable(1));
  EXPECT_TRUE(field->IsSwappable(1));
  EXPECT_EQ(field->GetChipType(2), 0);  // inactive
  EXPECT_EQ(field->GetChipType(7), 20);
  EXPECT_TRUE(field->IsMatchable(4));
  EXPECT_FALSE(field->IsSwappable(4));
  EXPECT_TRUE(field->HasChip(8));
  EXPECT_FALSE(field->IsChipReady(8));  // closed under its cover

  // The level lists 1, 2, 11 and 21. Types 20 and 30 are usable without being listed, 3 and 4 are
  // refused because they are not, and the multi ball 21 counts only because it is listed.
  EXPECT_TRUE(field->IsTypeUsable(1));
  EXPECT_TRUE(field->IsTypeUsable(20));
  EXPECT_TRUE(field->IsTypeUsable(30));
  EXPECT_FALSE(field->IsTypeUsable(3));
  EXPECT_TRUE(field->IsTypeUsable(21));
  EXPECT_FALSE(field->IsTypeUsable(4));
  EXPECT_FALSE(field->IsTypeUsable(-1));
  EXPECT_EQ(field->GetBonusBallResource(), 10);

  std::vector<std::shared_ptr<AGfxObject>> sprites;
  field->CollectCellSprites(4, sprites, 4);
  EXPECT_TRUE(sprites.empty());  // the looks here are emitters only, which are never collected

  EXPECT_FALSE(field->FindFirstFrozenCell().has_position);
  // The argument is the exact number of lock layers looked for, not a minimum. Cell 4 has one, at
  // the centre (72, 72), and no chip has two.
  const HintArrowData locked = field->FindFirstLockedCell(1);
  EXPECT_TRUE(locked.has_position);
  EXPECT_FLOAT_EQ(locked.x, 72.0f);
  EXPECT_FLOAT_EQ(locked.y, 72.0f);
  EXPECT_FALSE(field->FindFirstLockedCell(2).has_position);
  EXPECT_FLOAT_EQ(field->FindFirstLockedCell(0).x, 24.0f);  // "no lock" is a count too

  // The multi ball only where the level lists it: elsewhere it becomes a plain type.
  Load(OneCellBoard("10f", "use_ball_types 1 2\n") + "10c21 10c1 10c2\n");
  EXPECT_FALSE(field->IsTypeUsable(21));
  EXPECT_FALSE(field->IsMultiBall(9));
  const HintArrowData frozen = field->FindFirstFrozenCell();
  EXPECT_TRUE(frozen.has_position);
  EXPECT_FLOAT_EQ(frozen.x, 72.0f);
  EXPECT_FLOAT_EQ(frozen.y, 120.0f);
}

TEST_F(ChipsFieldTest, TheNearestChipIsMeasuredToTheScreenCentre) {
  test::ScopedHeadlessGraphics headless;
  // The middle of a 5 x 5 field of 48 wide cells lies 2 * 48 + 24 = 120 from its corner, so a
  // field placed 120 left of and above the screen's centre has cell 12 exactly on it.
  const float cx = kernel::graphics->GetWidth() * 0.5f;
  const float cy = kernel::graphics->GetHeight() * 0.5f;
  // A 5 x 5 field whose centre cell lies on the screen centre; chips among inactive cells stay put.
  const std::string position =
      "position " + std::to_string(static_cast<int>(cx - 120)) + " " + std::to_string(static_cast<int>(cy - 120));
  Load("use_ball_types 1 2 3\n" + position +
       "\nboard\n10c2 10i 10i 10i 10c2\n10i 10i 10i 10i 10i\n10i 10c1 10i 10c1 10i\n10i 10i 10i 10i 10i\n10c2 10i 10c2 "
       "10i 10c3\n");
  const HintArrowData one = field->FindNearestChipOfType(1);
  ASSERT_TRUE(one.has_position);
  EXPECT_FLOAT_EQ(one.x, cx - 48);  // the tie goes to the lower index
  // Type 2 stands in three corners, 96 away along both axes, and in the bottom row's middle, 96
  // away along one. The last is the nearest, though its index is the highest of the four.
  const HintArrowData two = field->FindNearestChipOfType(2);
  EXPECT_FLOAT_EQ(two.x, cx);
  EXPECT_FLOAT_EQ(two.y, cy + 96);
  EXPECT_FALSE(field->FindNearestChipOfType(5).has_position);
}

TEST_F(ChipsFieldTest, StabilityAndGeneration) {
  Load("use_ball_types 1 2 3\nboard\n10g 10 10\n10c1 10c2 10c1\n10c2 10c1 10c2\n");
  EXPECT_TRUE(field->IsStable());
  EXPECT_FALSE(field->IsGeneratingChips());
  // A chip that is still fading in counts as being generated and keeps the field from being
  // stable.
  ASSERT_TRUE(field->CreateChip(0, 3, 0, 1, 0.2f));
  EXPECT_TRUE(field->IsGeneratingChips());
  EXPECT_FALSE(field->IsStable());
  // The fade of 0.2 s ends within this step. The field no longer generates, but the step in which
  // the chip finished still counts as busy, so rest comes one step later.
  Step(0.3f);
  EXPECT_TRUE(field->IsBusy());
  EXPECT_FALSE(field->IsStable());
  EXPECT_FALSE(field->IsGeneratingChips());
  Step(0.016f);
  EXPECT_TRUE(field->IsStable());
  field->SetChipState(4, SELECT, true);
  EXPECT_TRUE(field->IsStable());
  CellAt(5)._cell_state = CChipsField::CELL_MOVING;
  EXPECT_FALSE(field->IsStable());
}

TEST_F(ChipsFieldTest, ChipTypesAreRefreshedWhenDirty) {
  Load("use_ball_types 1 2 3\nboard\n10 10 10\n10c1 10c2 10c1\n10i 10c3 10c2\n");
  field->RefreshChipTypes();
  // The 0 stands for the cells without a chip, which are gathered along with the rest.
  EXPECT_EQ(statistics.lock_statistics.now_chip_types, (std::set<int>{0, 1, 2, 3}));
  // A chip made without a fade is at rest at once and does not mark the types as changed, so the
  // set keeps its old contents through the next refresh.
  ASSERT_TRUE(field->CreateChip(3, 5, 0, 0, 0.0f));
  field->RefreshChipTypes();  // not dirty: unchanged
  EXPECT_EQ(statistics.lock_statistics.now_chip_types.count(5), 0u);
}

TEST_F(ChipsFieldTest, MoveAllMovesCentresChipsAndFreezes) {
  Load("use_ball_types 1 2 3\nboard\n10 10 10\n10 10 10\n10c1l 10f 10\n");
  // The centre of cell 6 goes from (24, 120) to (34, 115). The chip's home has to move along with
  // its sprites, since it is the place the chip belongs to.
  field->MoveAll({10, -5});
  EXPECT_FLOAT_EQ(CellAt(6)._center.x, 34.0f);
  EXPECT_FLOAT_EQ(ChipAt(6).GetHome().x, 34.0f);
  EXPECT_FLOAT_EQ(ChipAt(6).GetChipObject().GetX(), 34.0f);
  EXPECT_FLOAT_EQ(ChipAt(6).GetLockObject().GetY(), 115.0f);
  EXPECT_FLOAT_EQ(CellAt(7)._freeze.GetX(), 82.0f);
}

TEST_F(ChipsFieldTest, RestingChipsThenFreezesThenMovingChips) {
  Load("use_ball_types 1 2 3\nboard\n10 10 10\n10 10 10\n10c1l 10fc2 10dc2\n");
  calls.clear();
  field->Render();
  std::vector<std::string> renders;
  for (const std::string& call : calls)
    if (call.find(".Render") != std::string::npos) renders.push_back(call);
  // The drawing goes cell by cell: cell 6 gives its chip and then the lock, cell 7 only its ice
  // because its chip was ignored, and cell 8 its chip with the cover over it.
  EXPECT_EQ(renders,
            (std::vector<std::string>{"glint.Render", "shine.Render", "frost.Render", "glint.Render", "frost.Render"}));
}

TEST_F(ChipsFieldTest, MovingChipsAreDrawnOverEverything) {
  Load("use_ball_types 1 2 3\nboard\n10 10 10\n10 10 10\n10c1 10f 10c2l\n");
  CChip& moving = ChipAt(6);
  // The home is put one cell lower, so that there is a way to go and the chip really is moving
  // when the field is drawn.
  moving.SetHome({moving.GetHome().x, moving.GetHome().y + 48});
  moving.StartMove(CChip::MOVE_STRAIGHT, 0.5f);
  ASSERT_TRUE(moving.IsMoving());
  calls.clear();
  field->Render();
  std::vector<std::string> renders;
  for (const std::string& call : calls)
    if (call.find(".Render") != std::string::npos) renders.push_back(call);
  // At rest, cell 6 would be drawn first. In motion its chip is left out of the pass over the
  // cells and comes last, after the ice of 7 and the chip and lock of 8.
  EXPECT_EQ(renders, (std::vector<std::string>{"frost.Render", "glint.Render", "shine.Render", "glint.Render"}));
}

// A frozen cell that was given a chip thaws empty and is filled by what falls from above.
TEST_F(ChipsFieldTest, AThawedCellFillsFromAbove) {
  CGameField::LoadSettings(
      test::XmlRoot("<Common ball_fall_time_per_cell='0.05' ball_grow_time='0.05' delay_after_break_freeze='0.05'/>"));
  Load("use_ball_types 1 2 3\nboard\n10i 10g 10i\n10i 10fc2 10i\n10i 10 10i\n");
  ASSERT_FALSE(field->HasChip(4));
  CellAt(4).BreakFreeze(true);
  // Two seconds of play, plenty for the pause of 0.05 s and for falls of 0.05 s a cell. The thawed
  // cell passes one chip on to the cell below and keeps the next.
  for (int frame = 0; frame < 120; ++frame) {
    Step(1.0f / 60);
    field->LandChips();
    field->RefillGenerators(false);
    field->ApplyGravity();
  }
  EXPECT_EQ(CellAt(4)._cell_state, CChipsField::CELL_OCCUPIED);
  EXPECT_EQ(CellAt(7)._cell_state, CChipsField::CELL_OCCUPIED);
  EXPECT_TRUE(field->HasChip(1));
  for (int index : {1, 4, 7}) EXPECT_GT(field->GetChipType(index), 0) << index;
}

// The freeze and cover scenarios played through gravity, a frame at a time in the order the
// game field calls them.
class ChipsFieldPlayTest : public ChipsFieldTest {
protected:
  ChipsFieldPlayTest() {
    // Short times, so that a whole refill fits into the frame budgets below. The number of falls
    // that breaks ice is not given and keeps its value.
    CGameField::LoadSettings(
        test::XmlRoot("<Common ball_fall_time_per_cell='0.05' ball_grow_time='0.05' ball_die_time='0.05' "
                      "delay_after_break_freeze='0.1'/>"));
  }
  void Play(int frames) {
    // The ice is checked both before and after landing and refilling. That cannot take two layers
    // for one landing, because a break sets the chip's falls back to 0.
    for (int frame = 0; frame < frames; ++frame) {
      Step(1.0f / 60);
      field->BreakFreezesByFalls();
      field->LandChips();
      field->RefillGenerators(false);
      field->BreakFreezesByFalls();
      field->ApplyGravity();
    }
  }
  void Kill(const std::vector<int>& cells) {
    for (int index : cells) field->SetChipState(index, DEAD, true);
  }
};

TEST_F(ChipsFieldPlayTest, HardLandingsBreakIceLayerByLayer) {
  // One column: a generator, three cells, ice of two layers, a cell under it.
  Load("use_ball_types 1 2 3\nboard\n10i 10g 10i\n10i 10 10i\n10i 10 10i\n10i 10 10i\n10i 10F 10i\n10i 10 10i\n");
  // Column 1 of row 4: 1 + 4 * 3. The generator at 1 and the cells 4, 7 and 10 above the ice are
  // filled, and cell 16 below it is cut off.
  const int ice = 13;
  const std::vector<int> column = {1, 4, 7, 10};
  // The load fills the column at once, which breaks nothing; emptied, it refills by falls.
  EXPECT_EQ(CellAt(ice)._freeze_count, 2);
  // With the column empty, the first new chip falls from 1 to 10, three cells, which is just
  // enough to break a layer. The chips after it stop higher up and do not touch the ice, so each
  // refill breaks exactly one layer.
  Kill(column);
  Play(90);
  EXPECT_EQ(CellAt(ice)._freeze_count, 1);
  EXPECT_EQ(CellAt(ice)._freeze.GetType(), 1);
  EXPECT_EQ(statistics.lock_statistics.n_freezes_broke, 1);
  for (int index : column) ASSERT_TRUE(field->HasChip(index)) << index;

  // The second refill takes the last layer. The remaining frames of Play cover the thaw as well,
  // and chips then fall on through the opened cell into 16.
  Kill(column);
  Play(90);
  EXPECT_EQ(CellAt(ice)._freeze_count, 0);
  EXPECT_EQ(statistics.lock_statistics.n_freezes_broke, 2);
  EXPECT_TRUE(field->GetFrozen().empty());
  EXPECT_TRUE(CellAt(ice)._open);
  EXPECT_TRUE(field->HasChip(16));  // the column opened and filled
  LevelBallData ball;
  field->WriteBall(ice, ball);
  EXPECT_EQ(ball.freeze, 0);
}

TEST_F(ChipsFieldPlayTest, ACoverUnderIceBreaksWhenTheFirstChipFallsIn) {
  Load("use_ball_types 1 2 3\nboard\n10i 10g 10i\n10i 10f 10i\n10i 10d 10i\n");
  Play(30);
  EXPECT_TRUE(CellAt(7)._disabled);
  EXPECT_FALSE(CellAt(7)._open);
  EXPECT_FALSE(field->HasChip(7));

  // When this ice goes, its thaw opens the covered cell below it too. The cover itself is still
  // there at that moment and breaks only when the first chip falls in.
  CellAt(4).BreakFreeze(true);
  Play(60);
  EXPECT_TRUE(field->HasChip(7));
  EXPECT_FALSE(CellAt(7)._disabled);
  EXPECT_EQ(CellAt(7)._freeze.GetType(), -1);
  EXPECT_TRUE(Contains(receivers.media.sounds, "queued tear"));
  EXPECT_TRUE(Contains(explosions.lines, "dust at cell 7"));
  LevelBallData ball;
  field->WriteBall(7, ball);
  EXPECT_FALSE(ball.disable);

  // A cover with no ice above it stays closed for the whole level.
  Load("use_ball_types 1 2 3\nboard\n10i 10g 10i\n10i 10 10i\n10i 10d 10i\n");
  Play(120);
  EXPECT_TRUE(CellAt(7)._disabled);
  EXPECT_FALSE(field->HasChip(7));
}

TEST_F(ChipsFieldTest, TimingSettingsKeepWhatIsAbsent) {
  // A reference to the settings in use, so the checks after each later read or reset see the new
  // values without asking again.
  const ChipsFieldSettings& s = CChipsField::Settings();
  CGameField::LoadSettings(test::XmlRoot(
      "<Common ball_fall_time_per_cell='0.12' ball_grow_time='0.25' ball_die_time='0.3' chest_die_time='0.4' "
      "twist_time='1.5' min_moves_count_at_start='4' n_falls_for_kill_freeze='2' delay_after_break_freeze='0.2' "
      "delay_after_break_lock='0.3' delay_after_fly_away='0.4'>"
      "<UserSwapBalls time='0.2' back_time='0.25' swap_sound='swap' mismatch_sound='miss'/></Common>"));
  EXPECT_FLOAT_EQ(s.ball_fall_time_per_cell, 0.12f);
  EXPECT_FLOAT_EQ(s.ball_grow_time, 0.25f);
  EXPECT_FLOAT_EQ(s.ball_die_time, 0.3f);
  EXPECT_FLOAT_EQ(s.chest_die_time, 0.4f);
  EXPECT_FLOAT_EQ(s.twist_time, 1.5f);
  EXPECT_EQ(s.min_moves_count_at_start, 4);
  EXPECT_EQ(s.n_falls_for_kill_freeze, 2);
  EXPECT_FLOAT_EQ(s.delay_after_break_freeze, 0.2f);
  EXPECT_FLOAT_EQ(s.delay_after_break_lock, 0.3f);
  EXPECT_FLOAT_EQ(s.delay_after_fly_away, 0.4f);
  EXPECT_FLOAT_EQ(s.swap_time, 0.2f);
  EXPECT_FLOAT_EQ(s.swap_back_time, 0.25f);
  EXPECT_EQ(s.swap_sound, "swap");
  EXPECT_EQ(s.mismatch_sound, "miss");

  // A second read with fewer attributes keeps the rest.
  CGameField::LoadSettings(test::XmlRoot("<Common twist_time='2'><UserSwapBalls back_time='0.5'/></Common>"));
  EXPECT_FLOAT_EQ(s.twist_time, 2.0f);
  EXPECT_FLOAT_EQ(s.ball_grow_time, 0.25f);
  EXPECT_FLOAT_EQ(s.swap_time, 0.2f);
  EXPECT_FLOAT_EQ(s.swap_back_time, 0.5f);
  EXPECT_EQ(s.swap_sound, "swap");

  // Everything read from the two elements is dropped, and the values go back to those of a newly
  // made ChipsFieldSettings.
  CChipsField::ResetSettings();
  const ChipsFieldSettings defaults;
  EXPECT_FLOAT_EQ(s.ball_fall_time_per_cell, 1.0f);
  EXPECT_FLOAT_EQ(s.twist_time, 3.75f);
  EXPECT_EQ(s.min_moves_count_at_start, 3);
  EXPECT_EQ(s.n_falls_for_kill_freeze, 3);
  EXPECT_FLOAT_EQ(s.delay_after_fly_away, 0.1f);
  EXPECT_EQ(s.swap_sound, defaults.swap_sound);
}

TEST(LevelPlayStatisticsTest, ResetMatchesAndBonusLists) {
  LevelPlayStatistics stats(1005);
  EXPECT_EQ(stats.puzzle_statistics.level_signature, 1005);
  EXPECT_EQ(stats.lock_statistics.level_signature, 1005);
  stats.n_lives_gain = 2;
  stats.AddLivesLoss(3);
  stats.lock_statistics.n_locks = 7;
  stats.AddBonusGain({4, 12.5f});
  stats.AddBonusUse({6, 30.25f});
  stats.AddBonusUse({1, 31.0f});
  ASSERT_EQ(stats.bonus_gains.size(), 1u);
  EXPECT_EQ(stats.bonus_gains[0].bonus_type, 4);
  EXPECT_FLOAT_EQ(stats.bonus_gains[0].time, 12.5f);
  ASSERT_EQ(stats.bonus_uses.size(), 2u);
  EXPECT_FLOAT_EQ(stats.bonus_uses[0].time, 30.25f);

  // The longest match and the best score are kept apart, so they may come from different matches:
  // the 250 belongs to the match of length 3. As an unsigned number, -1 is larger than 4, which is
  // why it ends up as the greatest length.
  stats.AddMatch(4, 100);
  stats.AddMatch(3, 250);
  stats.AddMatch(-1, 50);  // lengths compare unsigned
  EXPECT_EQ(stats.n_matches, 3);
  EXPECT_EQ(stats.max_match_length, -1);
  EXPECT_EQ(stats.max_match_score, 250);

  stats.Reset(1005);  // the same level again: the lives counters stay
  EXPECT_EQ(stats.n_lives_gain, 2);
  EXPECT_EQ(stats.n_lives_loss, 3);
  EXPECT_EQ(stats.lock_statistics.n_locks, 0);
  EXPECT_TRUE(stats.bonus_uses.empty());
  EXPECT_EQ(stats.n_matches, 0);
  // Another signature means another level, so the lives counters are cleared this time, and the
  // new signature is passed on to the parts.
  stats.Reset(1006);
  EXPECT_EQ(stats.n_lives_gain, 0);
  EXPECT_EQ(stats.n_lives_loss, 0);
  EXPECT_EQ(stats.level_signature, 1006);
  EXPECT_EQ(stats.puzzle_statistics.level_signature, 1006);
}

TEST(FieldUserEventsTest, TheAccessorAnswersWhatIsPluggedIn) {
  class Recorder final : public IFieldUserEvents {
  public:
    bool IsPending(int kind) const override { return kind == KIND_PRIZE_BALL; }
    void OnHintShown() override {}
    void OnMove(const MoveStatData&) override {}
    void OnFieldStatistics(const LevelPlayStatistics&) override {}
    void OnBonusApplied() override {}
    void OnIdle(float) override {}
    void OnPrizeBall(int) override {}
  };
  EXPECT_EQ(GetFieldUserEvents(), nullptr);
  Recorder recorder;
  // Only the pointer is kept: the accessor gives back the very object that was plugged in, and its
  // owner has to keep it alive for as long as it is set.
  SetFieldUserEvents(&recorder);
  EXPECT_EQ(GetFieldUserEvents(), &recorder);
  EXPECT_TRUE(GetFieldUserEvents()->IsPending(22));
  // The recorder lives on this test's stack, so it has to be unplugged before the test returns, or
  // the accessor would go on answering with a dangling pointer.
  SetFieldUserEvents(nullptr);
  EXPECT_EQ(GetFieldUserEvents(), nullptr);
}

}  // namespace
