// Keeping a level as text and resuming it: the text the field writes, what it keeps of
// cells without a tile, and the stored texts it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelBoard.h"
#include "scenes/game/depots/level_text.h"
#include "support/FieldDriverFixture.h"

namespace {

using namespace zant;

// The tests turn a board into a running level, write it out with SaveLevelState, and mostly feed
// that text back through the driver's Resume and write it again. Equal texts before and after show
// that nothing the format holds was lost or changed on the way. Boards come either as text, or as
// a LevelData record that a test alters first to reach states the board text is not used for. The
// last tests cover a field without a level and stored texts that must be refused.
class GameFieldSaveTest : public test::FieldDriverTest {
protected:
  // The settings go straight in front of the "board" line, so they must end with a line break of
  // their own.
  void LoadSaveBoard(const std::vector<std::string>& rows, const std::string& settings) {
    std::string text = "use_ball_types 1 2 3 4 5\n" + settings + "board\n";
    for (const std::string& row : rows) text += row + "\n";
    LoadBoard(text);
  }
  // The level record of a board, to change before it is stored.
  static LevelData SaveBoardData(const std::string& board) {
    LevelData data;
    std::string error;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one. After a failed parse the caller still gets the
    // record.
    EXPECT_TRUE(gamedata::ParseLevelBoard(board, data, error)) << error;
    return data;
  }
  // Goes through the real text form: the record is written as level text and then resumed like a
  // stored level, so the writer and the reader both take part.
  bool ResumeData(const LevelData& data) {
    return driver->Resume(WriteLevelText(data), FieldDriver::ResumeStatistics(data));
  }
  std::string SaveText() {
    std::string text;
    LevelPlayStatistics statistics;
    // The statistics are dropped here; tests that need them call SaveLevelState directly.
    EXPECT_TRUE(Field().SaveLevelState(text, statistics));
    return text;
  }
};

// One cell of each kind the text must hold. 11c1 becomes tile 1 with puzzle_count 1 and ball 1,
// the l adds lock 1, the F is written as freeze 2 without a ball type, 10c1 is tile 1 with no
// puzzle_count, and the g adds generator 1. No three equal chips stand in a row, so settling
// breaks nothing.
const std::vector<std::string> kGoldenBoard = {
    "11c1 00c2l 00c3",
    "00c2 00F 00c1",
    "00c3 10c1 00gc2",
};
const char* const kGoldenSettings = "play_time 90\nemitter_offset 0 -20\npuzzle 10 0\nposition 100 50\n";

TEST_F(GameFieldSaveTest, WritesTheLevelTextByteForByte) {
  LoadSaveBoard(kGoldenBoard, kGoldenSettings);
  // The spacing is part of the check: the blanks around the equals sign of the emitter offset, the
  // blank after the last ball type and the two blanks before the end of each Ball. The
  // allow_ball_types and puzzle_ball values are written although the board text never sets them.
  const std::string expected =
      "<?xml version=\"1.0\" ?>\n"
      "<Level>\n"
      "<Settings play_time=\"90\" allow_ball_types=\"4\" start_level_emitter_offset = \"0 -20\" "
      "use_ball_types=\"1 2 3 4 5 \" puzzle_ball_power=\"0\" puzzle_ball_probability=\"0\" "
      "puzzle_ball_probability_at_start=\"0\" />\n"
      "<Puzzles>\n"
      "<Puzzle tile=\"10\" angle=\"0\" />\n"
      "</Puzzles>\n"
      "<Field width=\"3\" height=\"3\" pos_x=\"100\" pos_y=\"50\" >\n"
      "<Cell x=\"0\" y=\"0\" >\n<Tile type=\"1\" puzzle_count=\"1\" />\n<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
      "<Cell x=\"1\" y=\"0\" >\n<Tile type=\"0\" />\n<Ball type=\"2\" active=\"1\" lock=\"1\"  /> </Cell>\n"
      "<Cell x=\"2\" y=\"0\" >\n<Tile type=\"0\" />\n<Ball type=\"3\" active=\"1\"  /> </Cell>\n"
      "<Cell x=\"0\" y=\"1\" >\n<Tile type=\"0\" />\n<Ball type=\"2\" active=\"1\"  /> </Cell>\n"
      "<Cell x=\"1\" y=\"1\" >\n<Tile type=\"0\" />\n<Ball active=\"1\" freeze=\"2\"  /> </Cell>\n"
      "<Cell x=\"2\" y=\"1\" >\n<Tile type=\"0\" />\n<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
      "<Cell x=\"0\" y=\"2\" >\n<Tile type=\"0\" />\n<Ball type=\"3\" active=\"1\"  /> </Cell>\n"
      "<Cell x=\"1\" y=\"2\" >\n<Tile type=\"1\" />\n<Ball type=\"1\" active=\"1\"  /> </Cell>\n"
      "<Cell x=\"2\" y=\"2\" >\n<Tile type=\"0\" />\n<Ball type=\"2\" active=\"1\" generator=\"1\"  /> </Cell>\n"
      "</Field>\n"
      "</Level>";
  EXPECT_EQ(SaveText(), expected);
}

TEST_F(GameFieldSaveTest, TheTextLoadsBackToTheSameText) {
  LoadSaveBoard(kGoldenBoard, kGoldenSettings);
  Settle();
  const std::string first = SaveText();
  ASSERT_TRUE(driver->Resume(first, Field().GetStatistics()));
  // There is no Settle between the resume and this save, so the text shows the state exactly as it
  // was read.
  EXPECT_EQ(SaveText(), first);
}

// Played states of a refilled field with locks, ice and puzzle layers: each rest is kept,
// resumed and kept again to the same text, and play goes on from the resumed level.
TEST_F(GameFieldSaveTest, EveryRestingStateOfAPlayedLevelResumesToTheSameText) {
  // Short fall, die and grow times let each of the moves below come to rest well within its step
  // limit.
  CChipsField::LoadSettings(
      test::XmlRoot("<Common ball_fall_time_per_cell='0.02' ball_die_time='0.02'"
                    " ball_grow_time='0.02'><UserSwapBalls time='0.1' back_time='0.1'/></Common>"));
  std::string board = "play_time 600\nuse_ball_types 1 2 3 4 5\npuzzle 10 0\npuzzle 10 90\nposition 100 50\nboard\n";
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // The first matching rule wins. Row 0 is all generators; cell 35 divides by 7 and 5 and gets
      // two layers (12); cell 55 divides by 11 and 5 and gets ice; cell 25 gets a locked chip of
      // type 1 + 25 % 4 = 2. The remaining cells name no chip.
      const int k = row * 8 + column;
      board += row == 0      ? "10g "
               : k % 7 == 0  ? "12 "
               : k % 11 == 0 ? "11F "
               : k % 5 == 0  ? "11c" + std::to_string(1 + k % 4) + "l "
                             : "10 ";
    }
    board += "\n";
  }
  std::string reason;
  ASSERT_TRUE(driver->LoadBoard(board, true, &reason)) << reason;
  Settle();
  int rests = 0;
  // Each round saves, resumes and saves again before it moves, so the move is played on the
  // resumed level and not on the one that was saved.
  for (int move = 0; move < 12; ++move) {
    const std::string kept = SaveText();
    ASSERT_TRUE(driver->Resume(kept, Field().GetStatistics()));
    ASSERT_EQ(SaveText(), kept) << "after move " << move;
    ++rests;
    // Fetched anew each round, after the resume, since the moves depend on the chips now on the
    // field.
    const std::vector<int>& bits = Field().GetChips().GetMoveBits();
    int from = -1, to = -1;
    for (int cell = 0; cell < static_cast<int>(bits.size()) && from == -1; ++cell) {
      // Bit 1 marks a swap with the cell to the right and bit 2 one with the cell below. The 8 is
      // the width of this board: cell 10 with only bit 2 set gives a drag from 10 to 18. The scan
      // stops at the first cell with a move.
      if (bits[cell] & 1)
        from = cell, to = cell + 1;
      else if (bits[cell] & 2)
        from = cell, to = cell + 8;
    }
    // No move is left, so there is nothing more to play.
    if (from == -1) break;
    driver->Drag(from, to);
    ASSERT_TRUE(driver->StepUntilIdle(0.01f, 3000));
    if (Field().IsFinished()) break;
  }
  // The loop may stop early; this keeps a run that ended after a round or two from passing with
  // almost nothing checked.
  EXPECT_GE(rests, 5);
}

TEST_F(GameFieldSaveTest, AMovedFieldIsKeptWhereItIsNow) {
  LoadSaveBoard(kGoldenBoard, kGoldenSettings);
  Field().SetPosition(Field().GetX() + 30.0f, Field().GetY() - 10.0f);
  // The board starts at 100, 50, so the shift gives 100 + 30 = 130 and 50 - 10 = 40.
  EXPECT_NE(SaveText().find("pos_x=\"130\" pos_y=\"40\""), std::string::npos);
}

TEST_F(GameFieldSaveTest, AnActiveCellWithoutATileIsKeptWithItsChip) {
  LevelData data =
      Board("use_ball_types 1 2 3 4 5\nposition 100 50\nboard\n00c1 00c2 00c3\n00c2 00c3 00c1\n00c3 00c1 00c2\n");
  // A generator holding a chip, with no tile under it: the readers take such a cell.
  LevelCellData& bare = data.cells[2];
  // A default tile record stands for no tile; the chip of type 3 from the board text stays in the
  // record.
  bare.tile = LevelTileData();
  bare.ball.generator = true;
  ASSERT_TRUE(ResumeData(data));
  const std::string first = SaveText();
  // The cell has a Ball element and no Tile element, which is how the missing tile is kept.
  EXPECT_NE(first.find("<Cell x=\"2\" y=\"0\" >\n<Ball type=\"3\" active=\"1\" generator=\"1\"  /> </Cell>"),
            std::string::npos)
      << first;

  ASSERT_TRUE(driver->Resume(first, FieldDriver::ResumeStatistics(data)));
  EXPECT_EQ(Field().GetChips().GetChipType(2), 3);
  EXPECT_TRUE(Field().GetChips().GetCell(2)->_generator);
  EXPECT_EQ(SaveText(), first);
}

// A level naming a chip in a cell out of play: the resumed field leaves the cell empty,
// so the 1s above and below it make no line, and its kept text resumes to itself. Kept
// as the live field had it, the chip was written back in play and the resume broke the
// column it completed.
TEST_F(GameFieldSaveTest, AChipInACellOutOfPlayIsNotKeptAndTheTextResumesToItself) {
  // Column 1 holds 1 1 1 from the top, and cell 5 is the middle one. The last cell carries the
  // only puzzle layer, away from that column, so the level still has a layer to break while it
  // settles.
  LevelData data = Board(
      "use_ball_types 1 2 3 4 5\npuzzle 10 0\nposition 100 50\nboard\n"
      "10c2 10c1 10c3 10c4\n10c3 10c1 10c4 10c2\n10c4 10c1 10c2 10c3\n10c2 10c3 10c4 11c5\n");
  LevelCellData& out_of_play = data.cells[5];
  // Row 1, column 1 of a board 4 wide is 1 * 4 + 1 = 5. The two checks stop the test if the record
  // ever orders its cells differently.
  ASSERT_EQ(out_of_play.x, 1);
  ASSERT_EQ(out_of_play.y, 1);
  // Only the active flag is cleared. The type stays 1, which is the contradiction the warning
  // below reports.
  out_of_play.ball.active = false;
  ASSERT_TRUE(ResumeData(data));
  const std::vector<std::string> warnings = Warnings();
  EXPECT_NE(
      std::find(warnings.begin(), warnings.end(), "ChipsField: cell 5 is not active; its chip type 1 is ignored."),
      warnings.end());
  // Settling would break a line in column 1 if the chip had been put into play after all.
  Settle();
  EXPECT_EQ(Field().GetChips().GetCell(5)->_cell_state, CChipsField::CELL_INACTIVE);
  EXPECT_FALSE(Field().GetChips().HasChip(5));
  const std::string first = SaveText();
  // The Ball element has neither a type nor an active flag, so resuming the text cannot bring the
  // chip back.
  EXPECT_NE(first.find("<Cell x=\"1\" y=\"1\" >\n<Tile type=\"1\" />\n<Ball  /> </Cell>"), std::string::npos) << first;

  ASSERT_TRUE(driver->Resume(first, Field().GetStatistics()));
  Settle();
  EXPECT_EQ(SaveText(), first);
}

TEST_F(GameFieldSaveTest, CellsOutsideThePlayWithoutATileAreNotWritten) {
  LoadSaveBoard({"00c1 00c2 ..", "00c2 00c3 00c1", "00c3 00c1 00c2"}, "position 100 50\n");
  // The two dots make cell 2 a hole at x 2, y 0, and no element for it may appear.
  EXPECT_EQ(SaveText().find("<Cell x=\"2\" y=\"0\""), std::string::npos);
}

TEST_F(GameFieldSaveTest, WithoutALevelNothingIsWritten) {
  // A field built directly on the host, because it must never have loaded a level.
  CGameField field(&Host());
  // The text and the statistics start with old values, so the checks show that a refused save
  // clears both and does not merely leave them alone.
  std::string text = "left over";
  LevelPlayStatistics statistics(1001);
  statistics.n_user_moves = 7;
  EXPECT_FALSE(field.SaveLevelState(text, statistics));
  EXPECT_EQ(text, "");
  EXPECT_EQ(statistics.level_signature, -1);
  EXPECT_EQ(statistics.n_user_moves, 0);
}

TEST_F(GameFieldSaveTest, TheSavedStatisticsComeBackWithTheText) {
  LoadSaveBoard(kGoldenBoard, kGoldenSettings);
  Field().GetStatistics().n_user_moves = 12;
  std::string text;
  LevelPlayStatistics statistics;
  ASSERT_TRUE(Field().SaveLevelState(text, statistics));
  EXPECT_EQ(statistics.n_user_moves, 12);
  EXPECT_EQ(statistics.puzzle_statistics.n_puzzles, 1);
}

// A stored level comes from the player's profile: whatever is wrong with it, the field
// says why, keeps no level, and the run goes on.
TEST_F(GameFieldSaveTest, ADamagedStoredLevelIsRefusedWithoutEndingTheRun) {
  // One well-formed cell shared by the sized cases, so that the width and height are what is wrong
  // with them.
  const std::string field = "<Cell x='0' y='0'><Tile type='0'/><Ball active='1'/></Cell>";
  const auto level = [&field](const std::string& size) {
    return "<Level><Settings/><Field " + size + " pos_x='0' pos_y='0'>" + field + "</Field></Level>";
  };
  struct Case {
    const char* name;
    std::string text;
    // A null reason means that only the start of the error line is compared.
    const char* reason;
  };
  // The sizes sit just outside the range of 3 to 64, with 2 and 65. In the huge case 4294967305 is
  // 2^32 + 9, which would pass as 9 if it were cut to 32 bits.
  const Case cases[] = {
      {"not XML", "this is no level at all", "the text holds no Level element"},
      {"no Level", "<Profile><Field width='9' height='9'/></Profile>", "the text holds no Level element"},
      {"no Field", "<Level><Settings play_time='60'/></Level>", "the level has no Field element"},
      {"2 by 9", level("width='2' height='9'"), "the field is 2 by 9 cells; each side must be 3 to 64"},
      {"9 by 0", level("width='9' height='0'"), "the field is 9 by 0 cells; each side must be 3 to 64"},
      {"65 by 9", level("width='65' height='9'"), "the field is 65 by 9 cells; each side must be 3 to 64"},
      {"huge", level("width='99999999999' height='4294967305'"), nullptr},
      {"empty", "", "the text holds no Level element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good level is loaded before each case, so HasLevel turning false shows that the refusal
    // also drops the level already on the field.
    LoadSaveBoard(kGoldenBoard, kGoldenSettings);
    ASSERT_TRUE(Field().HasLevel());
    // Leaves only the errors of this resume in the log, which must come to exactly one.
    log->Clear();
    // Starts as true so that a throw, which skips the assignment, also fails the next check.
    bool loaded = true;
    EXPECT_NO_THROW(loaded = driver->Resume(c.text, LevelPlayStatistics(1001)));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(Field().HasLevel());
    EXPECT_TRUE(Field().IsFinished());
    EXPECT_EQ(GetLevelDepot(), nullptr);
    const std::vector<std::string> errors = log->Lines("Error");
    // ASSERT, because the first error is read below.
    ASSERT_EQ(errors.size(), 1u);
    const std::string prefix = "GameField: saved level is not valid (";
    EXPECT_EQ(errors[0].rfind(prefix, 0), 0u) << errors[0];
    if (c.reason) {
      EXPECT_EQ(errors[0], prefix + c.reason + "); it is discarded.");
    }
    std::string text = "x";
    LevelPlayStatistics statistics;
    EXPECT_FALSE(Field().SaveLevelState(text, statistics));
    // Nothing is played or drawn without a level.
    driver->Step(0.02f);
  }
}

}  // namespace
