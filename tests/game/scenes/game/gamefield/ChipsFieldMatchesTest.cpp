// Lines, moves, prizes and hints of the chips field, on boards drawn as text. Each board
// is loaded as a level without chips (so the initial fill leaves it alone) and its chips
// are then created in place, ready and at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/cell_match_record.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/game/gamefield/hint_move.h"
#include "scenes/game/gamefield/match_group.h"
#include "scenes/game/gamefield/parallel_line.h"
#include "scenes/game/gamefield/prize_chip.h"
#include "scenes/game/level_play_statistics.h"
#include "support/BuildTreePath.h"
#include "support/DebugCapture.h"
#include "support/GameDepotFixture.h"
#include "xml/CXmlFile.h"

namespace {

using namespace zant;

// These three numbers must agree with the MultiBall and PrizeBall entries of kMatchBalls and the
// prize_ball_type attributes of kAdventure. The oracle below compares against them too, so a new
// number has to be changed in all of these places together.
constexpr int kMulti = 21;
constexpr int kChest = 30;  // the series prize: counted as a chest when it appears
constexpr int kPrize = 31;  // the long-line prize

// Balls 1..5 credit resources 1..5; a multi ball; two prize balls.
const char* const kMatchBalls =
    "<Balls>"
    "<Ball type='1' available='1'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='2' available='1'><ResCredit type='2' amount='1'/></Ball>"
    "<Ball type='3' available='1'><ResCredit type='3' amount='1'/></Ball>"
    "<Ball type='4' available='1'><ResCredit type='4' amount='1'/></Ball>"
    "<Ball type='5' available='1'><ResCredit type='5' amount='1'/></Ball>"
    "<MultiBall type='21'/><PrizeBall type='30' chest='1'/><PrizeBall type='31'/>"
    "</Balls>";

// Match values grow with the group; a line of 4 or more earns prize 31; the second
// swap in a row that lines up red (resource 1) earns prize 30.
const char* const kAdventure =
    "<Adventure><Levels folder='adv'/>"
    "<Score><Match><Line size='3' multiplier='10'/><Line size='4' multiplier='20'/><Line size='5' multiplier='30'/>"
    "<Line size='7' multiplier='70'/></Match>"
    "<Combo><Line count='2' multiplier='3'/><Line count='3' multiplier='4'/></Combo></Score>"
    "<LongMatchPrizes><Prize match_size='4' prize_ball_type='31'/></LongMatchPrizes>"
    "<MatchSeriesPrizes><Prize match_count='2' resource_type='1' prize_ball_type='30'/></MatchSeriesPrizes>"
    "</Adventure>";

// R G B Y P are types 1..5, lower case locked once; * a multi ball, $ prize 31, % prize 30;
// . an empty active cell, # no cell.
int TypeOf(char c) {
  // Both cases of a letter give the same type; the lock is read separately by LockedOf. '.' and
  // '#' both fall to -1, so a caller that must tell an empty cell from a missing one has to look
  // at the character itself, as Place does.
  switch (c) {
    case 'R':
    case 'r':
      return 1;
    case 'G':
    case 'g':
      return 2;
    case 'B':
    case 'b':
      return 3;
    case 'Y':
    case 'y':
      return 4;
    case 'P':
    case 'p':
      return 5;
    case '*':
      return kMulti;
    case '$':
      return kPrize;
    case '%':
      return kChest;
    default:
      return -1;
  }
}
// '*', '$' and '%' lie outside a..z, so multi balls and prize balls cannot be drawn locked.
bool LockedOf(char c) { return c >= 'a' && c <= 'z'; }

// Answers every pending question with true and keeps only the prize balls it is told of, in the
// order they are reported; the other events are ignored.
class UserEventsRecorder : public IFieldUserEvents {
public:
  bool IsPending(int) const override { return true; }
  void OnHintShown() override {}
  void OnMove(const MoveStatData&) override {}
  void OnFieldStatistics(const LevelPlayStatistics&) override {}
  void OnBonusApplied() override {}
  void OnIdle(float) override {}
  void OnPrizeBall(int chip_type) override { prize_balls.push_back(chip_type); }

  std::vector<int> prize_balls;
};

// Builds the settings and depots a CChipsField works over, with no field yet: a test gets its
// field from Place. The destructor takes everything down in the opposite order.
class ChipsMatchesTest : public test::GameDepotTest {
protected:
  ChipsMatchesTest() {
    // The generator is shared by the whole process, so a fixed seed keeps a test's draws from
    // depending on the tests that ran before it.
    core::SeedRandom(12345);
    CChipsField::ResetSettings();
    // No minimum of moves is asked for at the start, because some boards here are drawn on purpose
    // with one move or none.
    CChipsField::LoadSettings(test::XmlRoot("<Common min_moves_count_at_start='0' ball_grow_time='0.25'/>"));
    // The ball list is stored before CreateChipsDepot runs, so that the chips depot is built over
    // these types.
    fs->files["Settings/Scenes/Game/game_balls.xml"] = kMatchBalls;
    CreateCommonDepot(test::XmlRoot("<Common cell_w='48' cell_h='48' min_line_for_match='3'/>"));
    CreateAdventureDepot(test::XmlRoot(kAdventure));
    CreateChipsDepot();
    // Prizes depend on the mode: PrizeTable shows that the same line earns nothing under
    // GAME_MODE_ANY.
    player->game_mode = GAME_MODE_ADVENTURE;
  }
  ~ChipsMatchesTest() override {
    // A recorder is a local of the test body and is already gone when this destructor runs, so the
    // pointer to it is dropped before the field is destroyed.
    SetFieldUserEvents(nullptr);
    field.reset();
    // The level depot exists only if the test called Place, so its presence is checked first.
    if (GetLevelDepot()) DestroyLevelDepot();
    DestroyChipsDepot();
    DestroyAdventureDepot();
    DestroyCommonDepot();
    // Settings and generator outlive the fixture, so both are put back for whichever test runs
    // next.
    CChipsField::ResetSettings();
    core::SeedRandom(12345);
  }

  // Loads the board's cells and creates its chips.
  CChipsField& Place(const std::vector<std::string>& rows, const std::vector<int>& level_types = {1, 2, 3, 4, 5}) {
    // A test may call this many times, and each call replaces the field and the level depot, so a
    // reference returned earlier is dead after the next call. All rows must be as long as the
    // first, since rows[0] sets the width for every index.
    LevelData data;
    data.width = static_cast<int>(rows[0].size());
    data.height = static_cast<int>(rows.size());
    data.allow_ball_types = 5;
    data.use_ball_types = level_types;
    for (int y = 0; y < data.height; ++y)
      for (int x = 0; x < data.width; ++x) {
        // A '#' is simply left out of the level's cell list, while a '.' is listed as a cell and
        // merely gets no chip below.
        if (rows[y][x] == '#') continue;
        LevelCellData cell;
        cell.x = x;
        cell.y = y;
        cell.tile.type = 1;
        cell.ball.active = true;
        data.cells.push_back(cell);
      }
    // The board goes through the level text format and back, so the depot and the field both
    // receive an ordinary level node.
    const CXmlNode level = test::XmlRoot(WriteLevelText(data));
    // The old field goes before the level depot it was loaded with, and the new depot has to exist
    // before the new field loads.
    field.reset();
    if (GetLevelDepot()) DestroyLevelDepot();
    CreateLevelDepot(level);
    field = std::make_unique<CChipsField>(&statistics);
    field->Load(level, false);
    for (int y = 0; y < data.height; ++y)
      for (int x = 0; x < data.width; ++x) {
        // Cells are numbered row by row: on a board 3 wide, column 0 of row 2 is cell 0 + 2 * 3 =
        // 6. The cell numbers in all the tests are read this way.
        const int type = TypeOf(rows[y][x]);
        if (type != -1) field->CreateChip(x + y * data.width, type, LockedOf(rows[y][x]) ? 1 : 0, 0, 0.0f);
      }
    // CreateChip does not mark the moves dirty, so without this call a count taken before the
    // chips were placed could be returned as current.
    field->MarkDirty();
    return *field;
  }

  // The cells where HasMatchAt holds.
  std::vector<int> MatchCells() const {
    // The cells come out in ascending order, which is why the table test sorts the search's own
    // list before comparing the two.
    std::vector<int> out;
    for (int i = 0; i < field->GetCellCount(); ++i)
      if (field->HasMatchAt(i)) out.push_back(i);
    return out;
  }

  // Holds the four outputs of one FindMatches call. They refer to each other by number: records is
  // indexed by cell, and an entry's group is a position in groups.
  struct Search {
    std::vector<CellMatchRecord> records;
    std::vector<int> cells;
    std::vector<MatchGroup> groups;
    std::vector<ParallelLine> lines;

    // (type, size) of every group that kept its cells.
    std::vector<std::pair<int, int>> LiveGroups() const {
      // A group that was merged into another stays in the list without cells and is skipped here.
      // The rest keep their order in the list, so the expected pairs depend on which group was
      // started first.
      std::vector<std::pair<int, int>> out;
      for (const MatchGroup& g : groups)
        if (!g.cells.empty()) out.emplace_back(g.chip_type, static_cast<int>(g.cells.size()));
      return out;
    }
  };
  Search Find(int a = -1, int b = -1) {
    // With both cells at -1 the whole field is searched; with two cells given, only the lines made
    // by swapping them are.
    Search s;
    field->FindMatches(a, b, s.records, s.cells, s.groups, s.lines);
    return s;
  }

  // Declared before field, which is given its address, so it is destroyed after it.
  LockStatistics statistics;
  test::ScopedPlayerRecord player;
  std::unique_ptr<CChipsField> field;
};

// ---------------------------------------------------------------------------------------
// The line search.

TEST_F(ChipsMatchesTest, LineSearchTable) {
  struct Case {
    const char* name;
    std::vector<std::string> board;
    std::vector<int> match_cells;             // where HasMatchAt holds
    std::vector<std::pair<int, int>> groups;  // (type, cells) of the live groups
  };
  // Groups can share a multi ball, so their sizes may add up to more than the matched cells: RR*BB
  // has five matched cells but two groups of three, with cell 2 in both. In the wrap case the reds
  // at 3, 4 and 5 are neighbours by number only, as the row ends after cell 3.
  const std::vector<Case> cases = {
      {"a gap breaks the line", {"RR.R", "GBGB", "BGBG"}, {}, {}},
      {"a multi ball at the end joins", {"RR*", "GBG", "BGB"}, {0, 1, 2}, {{1, 3}}},
      {"a multi ball cannot join two colours", {"R*B", "GBG", "BGB"}, {}, {}},
      {"a multi ball between two lines", {"RR*BB", "GBGYG", "BGBGB"}, {0, 1, 2, 3, 4}, {{1, 3}, {3, 3}}},
      {"a prize ball breaks the line", {"R$RR", "GBGB", "BGBG"}, {}, {}},
      {"no wrap across a row end", {"GBGR", "RRGB", "BGYG"}, {}, {}},
      {"an L of five", {"R..", "R..", "RRR"}, {0, 3, 6, 7, 8}, {{1, 5}}},
      {"a T of five", {"RRR", ".R.", ".R."}, {0, 1, 2, 4, 7}, {{1, 5}}},
      {"a plus of five", {".R.", "RRR", ".R."}, {1, 3, 4, 5, 7}, {{1, 5}}},
      {"an H of seven", {"R.R", "RRR", "R.R"}, {0, 2, 3, 4, 5, 6, 8}, {{1, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.board);
    EXPECT_EQ(MatchCells(), c.match_cells);
    const Search s = Find();
    EXPECT_EQ(s.LiveGroups(), c.groups);
    std::vector<int> sorted = s.cells;
    // Sorting keeps duplicates, so a cell listed twice would still make the comparison fail.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, c.match_cells) << "the cells output lists every matched cell once";
    for (int cell : s.cells) {
      const CellMatchRecord& record = s.records[cell];
      // These checks are ASSERTs because the lines after them use the values as counts and
      // indexes.
      ASSERT_GT(record.count, 0);
      for (int e = 0; e < record.count; ++e) {
        const CellMatchRecord::Entry& entry = record.entries[e];
        ASSERT_GE(entry.group, 0);
        EXPECT_EQ(s.groups[entry.group].chip_type, entry.chip_type);
        const auto& members = s.groups[entry.group].cells;
        // A cell where two runs cross, such as the corner of the L, is reached along both of them
        // but may be stored in its group only once.
        EXPECT_EQ(std::count(members.begin(), members.end(), cell), 1) << "cell " << cell;
      }
    }
  }
}

TEST_F(ChipsMatchesTest, AMultiBallBetweenTwoLinesHasAnEntryForEach) {
  Place({"RR*BB", "GBGYG", "BGBGB"});
  const Search s = Find();
  // Cell 2 is the multi ball, the only cell that lies in both the red run 0..2 and the blue run
  // 2..4.
  const CellMatchRecord& multi = s.records[2];
  ASSERT_EQ(multi.count, 2);
  EXPECT_EQ(multi.entries[0].chip_type, 1) << "red is reached first, from cell 0";
  EXPECT_EQ(multi.entries[1].chip_type, 3);
  for (int e = 0; e < 2; ++e) {
    EXPECT_EQ(multi.entries[e].axis, CellMatchRecord::AXIS_HORIZONTAL);
    EXPECT_EQ(multi.entries[e].value, 10) << "Match(3)";
  }
  // Cell 0 lies in the red line alone, so sharing the multi ball gives it no entry for blue.
  EXPECT_EQ(s.records[0].count, 1);
}

TEST_F(ChipsMatchesTest, AMergedGroupStaysInTheListEmpty) {
  // Multi balls reached first through one colour start a second group of the other,
  // which a later line joins to the first.
  Place({"**R.", "**R.", "BB*R", ".*.*"});
  const Search s = Find();
  // The five multi balls 0, 1, 4, 5 and 10 count for both colours, so red has 7 cells and blue 8
  // on only ten distinct cells. The two absorbed groups keep their places, because erasing one
  // would shift the numbers that the records hold.
  ASSERT_EQ(s.groups.size(), 4u);
  EXPECT_EQ(s.LiveGroups(), (std::vector<std::pair<int, int>>{{1, 7}, {3, 8}}));
  EXPECT_TRUE(s.groups[1].cells.empty());
  EXPECT_TRUE(s.groups[2].cells.empty());
  for (int cell : s.cells)
    for (int e = 0; e < s.records[cell].count; ++e) {
      // After a merge the entries must name the surviving group, 0 for red or 3 for blue; an entry
      // still naming 1 or 2 would lead to an empty cell list.
      const int g = s.records[cell].entries[e].group;
      EXPECT_TRUE(g == 0 || g == 3) << "cell " << cell << " names an absorbed group";
    }
}

TEST_F(ChipsMatchesTest, TheLargestFieldOfMultiBallsIsOneGroup) {
  // A resumed level may hold anything: 64 x 64 multi balls make one line-search tree
  // 4096 cells deep.
  Place(std::vector<std::string>(64, std::string(64, '*')));
  const Search s = Find();
  EXPECT_EQ(s.cells.size(), 4096u);
  // The group's type stays 0 because no coloured ball is there to settle it.
  EXPECT_EQ(s.LiveGroups(), (std::vector<std::pair<int, int>>{{0, 4096}}));
}

TEST_F(ChipsMatchesTest, GroupValuesAreTheModesMatchValueForTheGroupSize) {
  Place({"R.R", "RRR", "R.R"});
  const Search s = Find();
  // No straight run here is longer than three, which alone would be worth 10. The value is 70
  // because the whole H of seven cells is looked up as one size.
  for (int cell : s.cells) EXPECT_EQ(s.records[cell].entries[0].value, 70) << cell;
  // A crossing cell counts both runs through it before the group value replaces that.
  EXPECT_EQ(s.records[3].entries[0].axis, CellMatchRecord::AXIS_HORIZONTAL | CellMatchRecord::AXIS_VERTICAL);
}

TEST_F(ChipsMatchesTest, ASwapMakingTwoVerticalLinesSideBySideIsTwoParallelLines) {
  // The swapped pair is the bottom row's R and B (cells 6 and 7), already exchanged.
  Place({"RBG", "RBY", "RBG"});
  // The search takes the board as it stands after the swap and does not exchange the cells itself.
  const Search s = Find(6, 7);
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0].chip_type, 1);
  // A line's cells start at the swapped cell and run away from it, here upwards from 6 to 0.
  EXPECT_EQ(s.lines[0].cells, (std::vector<int>{6, 3, 0}));
  EXPECT_EQ(s.lines[1].chip_type, 3);
  EXPECT_EQ(s.lines[1].cells, (std::vector<int>{7, 4, 1}));
  for (int cell : {0, 3, 6, 1, 4, 7}) EXPECT_EQ(s.records[cell].entries[0].value, 10 * 3) << "Match(3) x Combo(2)";

  // The whole-field search looks for no parallel lines.
  const Search whole = Find();
  EXPECT_TRUE(whole.lines.empty());
  // The same line is worth 10 here instead of 30, because the combo multiplier comes only with the
  // parallel lines of a swap.
  EXPECT_EQ(whole.records[0].entries[0].value, 10);
}

TEST_F(ChipsMatchesTest, ParallelLinesNeedTheirOverlapToBeALine) {
  // R's line is rows 0..2, B's rows 2..4: they overlap in one row only.
  Place({"RGY", "RYG", "RBY", "GBG", "YBY"});
  // Each swapped cell does complete a line, 0-3-6 for red and 7-10-13 for blue. They share only
  // row 2, though, and an overlap of one is short of the minimum line of three.
  EXPECT_TRUE(Find(6, 7).lines.empty());
}

TEST_F(ChipsMatchesTest, ASwapSearchLooksOnlyAtTheSwappedCellsLines) {
  Place({"RRRG", "GBYB", "YGBG", "BBBY"});
  // Cells 5 and 6 hold B and Y and neither is in a line; the two lines on the board are 0..2 and
  // 12..14.
  const Search s = Find(5, 6);
  EXPECT_TRUE(s.cells.empty()) << "the lines elsewhere are not the swap's";
  const Search whole = Find();
  EXPECT_EQ(whole.LiveGroups(), (std::vector<std::pair<int, int>>{{1, 3}, {3, 3}}));
}

// ---------------------------------------------------------------------------------------
// Moves, against a brute-force oracle that swaps on a plain array and scans windows.

struct OracleBoard {
  // Cells are numbered as Place numbers them, so the oracle's results can be compared with the
  // field's index by index.
  int width = 0;
  int height = 0;
  // An empty cell and a missing one are both -1: either one breaks a line and cannot take part in
  // a swap, so the move count need not tell them apart.
  std::vector<int> type;  // -1 no chip
  // Chars rather than bools, because vector<bool> hands out proxies instead of the plain
  // references that std::swap takes.
  std::vector<char> locked;

  // Prize balls may be swapped like any other chip but never form part of a line; multi balls may
  // do both.
  bool Matchable(int i) const { return type[i] != -1 && type[i] != kPrize && type[i] != kChest; }
  // A lock only stops a chip from being swapped. Window does not look at it, so a locked chip
  // still counts in a line.
  bool Swappable(int i) const { return type[i] != -1 && !locked[i]; }

  // A window of three cells from i by step that lines up.
  bool Window(int i, int step) const {
    // 0 means no colour seen yet, and multi balls are passed over without setting it. R*B fails:
    // colour becomes 1, the '*' is skipped, then 3 differs from 1. Three multi balls pass. The
    // caller must keep all three cells on the board, as nothing is checked here.
    int colour = 0;
    for (int k = 0; k < 3; ++k) {
      const int c = i + k * step;
      if (!Matchable(c)) return false;
      if (type[c] == kMulti) continue;
      if (colour != 0 && type[c] != colour) return false;
      colour = type[c];
    }
    return true;
  }

  // Any line of three through cell i.
  bool LineThrough(int i) const {
    // Windows of three are enough, since any longer line contains one. The one through x can start
    // at x - 2, x - 1 or x: at x = 4 on a board 5 wide only start 2 fits, because 3 + 2 is already
    // past the last column.
    const int x = i % width;
    const int y = i / width;
    for (int start = x - 2; start <= x; ++start)
      if (start >= 0 && start + 2 < width && Window(start + y * width, 1)) return true;
    for (int start = y - 2; start <= y; ++start)
      if (start >= 0 && start + 2 < height && Window(x + start * width, width)) return true;
    return false;
  }

  // Looks at each pair of neighbours once, from its left or upper cell, so count rises by one per
  // move while bits marks both of its cells.
  void Count(int& count, std::vector<int>& bits) const {
    count = 0;
    bits.assign(type.size(), 0);
    for (int i = 0; i < static_cast<int>(type.size()); ++i) {
      const int x = i % width;
      const int y = i / width;
      // Each row holds the neighbour's cell or -1 at the edge, then the bit for this cell, then
      // the bit for the neighbour: 1 right and 4 left, 2 down and 8 up. A move 5 <-> 6 therefore
      // sets 1 on cell 5 and 4 on cell 6.
      const int pairs[2][3] = {{x + 1 < width ? i + 1 : -1, 1, 4}, {y + 1 < height ? i + width : -1, 2, 8}};
      for (const auto& pair : pairs) {
        const int n = pair[0];
        // Exchanging two chips of one type leaves the board as it was, so it is no move even where
        // a line already stands.
        if (n < 0 || !Swappable(i) || !Swappable(n) || type[i] == type[n]) continue;
        // The swap is tried on a copy, so no pair is judged on a board changed by an earlier one.
        OracleBoard swapped = *this;
        std::swap(swapped.type[i], swapped.type[n]);
        std::swap(swapped.locked[i], swapped.locked[n]);
        // Only lines through the two swapped cells count. Random boards may already hold lines
        // elsewhere, and those must not turn every swap into a move.
        if (swapped.LineThrough(i) || swapped.LineThrough(n)) {
          bits[i] |= pair[1];
          bits[n] |= pair[2];
          ++count;
        }
      }
    }
  }
};

OracleBoard OracleOf(const std::vector<std::string>& rows) {
  OracleBoard b;
  b.width = static_cast<int>(rows[0].size());
  b.height = static_cast<int>(rows.size());
  for (const std::string& row : rows)
    for (char c : row) {
      // Read with the same two functions as Place uses, so the oracle and the field cannot differ
      // about what a character means.
      b.type.push_back(TypeOf(c));
      b.locked.push_back(LockedOf(c));
    }
  return b;
}

// The random boards may be irregular, with gaps, locks, prize balls and ready lines among them, so
// the comparison also covers positions that normal play would clear at once.
std::vector<std::string> RandomBoard(std::mt19937& rng) {
  std::uniform_int_distribution<int> side(3, 9);
  std::uniform_int_distribution<int> roll(0, 99);
  const int width = side(rng);
  const int height = side(rng);
  const char* const colours = "RGBY";
  const char* const locked = "rgby";
  std::vector<std::string> rows(height, std::string(width, '.'));
  for (std::string& row : rows)
    for (char& c : row) {
      // Both rolls are made for every cell, whatever the first one picks. Of 100 values of r, 4
      // give '#', 4 '.', 5 '*', 4 a prize ball (13 and 15 '$', 14 and 16 '%'), 10 a locked chip
      // and 73 a plain one.
      const int r = roll(rng);
      // 100 is a multiple of 4, so the remainder favours no colour.
      const int colour = roll(rng) % 4;
      if (r < 4)
        c = '#';
      else if (r < 8)
        c = '.';
      else if (r < 13)
        c = '*';
      else if (r < 17)
        c = (r & 1) ? '$' : '%';
      else if (r < 27)
        c = locked[colour];
      else
        c = colours[colour];
    }
  return rows;
}

TEST_F(ChipsMatchesTest, MoveCountAndBitsEqualTheOracleOnSeededRandomBoards) {
  // The engine's numbers are the same everywhere, but the standard leaves the distributions to the
  // library, so another library may draw other boards from this seed. Nothing below relies on one
  // particular board.
  std::mt19937 rng(20261217);
  int boards_with_moves = 0;
  for (int n = 0; n < 3000; ++n) {
    const std::vector<std::string> rows = RandomBoard(rng);
    Place(rows);
    int expected_count = 0;
    std::vector<int> expected_bits;
    OracleOf(rows).Count(expected_count, expected_bits);
    // An ASSERT stops at the first board that differs, and its number is enough to draw that board
    // again.
    ASSERT_EQ(field->GetMoveCount(), expected_count) << "board " << n;
    ASSERT_EQ(field->GetMoveBits(), expected_bits) << "board " << n;
    boards_with_moves += expected_count > 0;
  }
  // Guards against a vacuous pass: if nearly all boards had no moves, equal counts of zero would
  // prove little.
  EXPECT_GT(boards_with_moves, 1000) << "the boards exercise moves";
}

TEST_F(ChipsMatchesTest, CountMovesRecountsOnlyWhenDirtyAndLeavesTheBoardAsItWas) {
  Place({"RGRB", "BYGY", "GBYG"});
  const int before = field->GetMoveCount();
  EXPECT_GT(before, 0);
  EXPECT_FALSE(field->IsMovesDirty());
  for (int i = 0; i < field->GetCellCount(); ++i) {
    // Checked after the count, so that any chip or cell state the count touched must have been put
    // back.
    EXPECT_EQ(field->GetCell(i)->_cell_state, CChipsField::CELL_OCCUPIED);
    EXPECT_EQ(field->GetChipType(i), TypeOf("RGRBBYGYGBYG"[i])) << i;
  }
  // A change without marking the moves dirty is not seen.
  field->CreateChip(2, 4, 0, 0, 0.0f);
  // Cell 2 is now Y instead of R, yet the stored count comes back until MarkDirty is called. Code
  // that changes chips directly has to make that call itself.
  EXPECT_EQ(field->GetMoveCount(), before);
  field->MarkDirty();
  int expected = 0;
  std::vector<int> bits;
  OracleOf({"RGYB", "BYGY", "GBYG"}).Count(expected, bits);
  // Ties the oracle to a fixed number, so that it and the field cannot agree on a wrong count
  // here.
  EXPECT_EQ(expected, 4);
  EXPECT_EQ(field->GetMoveCount(), expected);
  EXPECT_EQ(field->GetMoveBits(), bits);
}

// ---------------------------------------------------------------------------------------
// Prizes.

class ChipsPrizesTest : public ChipsMatchesTest {
protected:
  // Runs the swap search and hands its records and groups straight to FindPrizes. The series is
  // both input and output: it comes in as the earlier swaps left it and goes out updated by this
  // one.
  std::vector<PrizeChip> Prizes(int a, int b, MatchSeries& series) {
    const Search s = Find(a, b);
    std::vector<PrizeChip> prizes;
    field->FindPrizes(a, b, s.records, s.groups, series, prizes);
    return prizes;
  }
};

TEST_F(ChipsPrizesTest, PrizeTable) {
  struct Case {
    const char* name;
    std::vector<std::string> board;
    // The board is drawn as it is after a and b were swapped. Where the swap lines something up, a
    // is the cell inside the line.
    int a, b;
    // Maps a resource type to the number of swaps in a row that lined it up.
    MatchSeries series_before;
    GameMode mode;
    // The fall count includes the prize's own cell, so it is 1 in a horizontal line and 4 at the
    // foot of a column of four.
    std::vector<std::vector<int>> prizes;  // {cell, type, fall count}
    MatchSeries series_after;
  };
  // In the locked case the prize at 9 counts cells 9 and 6 and stops at the locked 3, giving 2.
  // For a series prize, left is tried before right: with the line on 4..7 and cell 6 taken, both 5
  // and 7 are free and 5 gets it. Mode 0 holds back the prizes only, as the series still grows
  // from 1 to 2.
  const std::vector<Case> cases = {
      {"a long line's prize goes to the swapped cell",
       {"GYGY", "RRRR", "YGYG"},
       6,
       2,
       {},
       GAME_MODE_ADVENTURE,
       {{6, kPrize, 1}},
       {{1, 1}}},
      {"its fall count: matched, unlocked cells above",
       {"RGY", "RYG", "RGY", "RYG", "GRY"},
       9,
       10,
       {},
       GAME_MODE_ADVENTURE,
       {{9, kPrize, 4}},
       {{1, 1}}},
      {"a locked matched chip stops the fall count",
       {"RGY", "rYG", "RGY", "RYG", "GRY"},
       9,
       10,
       {},
       GAME_MODE_ADVENTURE,
       {{9, kPrize, 2}},
       {{1, 1}}},
      {"the series grows, and types not in the move leave it",
       {"GYG", "RRR", "YGY"},
       4,
       1,
       {{1, 1}, {2, 5}},
       GAME_MODE_ADVENTURE,
       {{4, kChest, 1}},
       {{1, 2}}},
      {"a series of another resource earns nothing",
       {"GYG", "BBB", "YGY"},
       4,
       1,
       {{3, 1}},
       GAME_MODE_ADVENTURE,
       {},
       {{3, 2}}},
      {"the series prize takes the next free cell: left",
       {"GYGY", "RRRR", "YGYG"},
       6,
       2,
       {{1, 1}},
       GAME_MODE_ADVENTURE,
       {{6, kPrize, 1}, {5, kChest, 1}},
       {{1, 2}}},
      {"the series prize takes the next free cell: above",
       {"RGY", "RYG", "RGY", "RYG", "GRY"},
       9,
       10,
       {{1, 1}},
       GAME_MODE_ADVENTURE,
       {{9, kPrize, 4}, {6, kChest, 3}},
       {{1, 2}}},
      {"the series prize takes the next free cell: below",
       {"GYG", "RYG", "RGY", "RYG", "RGY"},
       3,
       4,
       {{1, 1}},
       GAME_MODE_ADVENTURE,
       {{3, kPrize, 1}, {6, kChest, 2}},
       {{1, 2}}},
      {"the series prize takes the next free cell: right",
       {"GYGYG", "YRRRR", "GYGYG"},
       6,
       1,
       {{1, 1}},
       GAME_MODE_ADVENTURE,
       {{6, kPrize, 1}, {7, kChest, 1}},
       {{1, 2}}},
      {"mode 0 gives no prize", {"GYGY", "RRRR", "YGYG"}, 6, 2, {{1, 1}}, GAME_MODE_ANY, {}, {{1, 2}}},
      {"a swap that lines up nothing clears the series",
       {"GYG", "RBR", "YGY"},
       4,
       1,
       {{1, 3}},
       GAME_MODE_ADVENTURE,
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->game_mode = c.mode;
    Place(c.board);
    // A copy, because FindPrizes writes to the series and the table is const.
    MatchSeries series = c.series_before;
    std::vector<std::vector<int>> got;
    // The range expression is evaluated once, so the series is advanced by a single search however
    // many prizes come back.
    for (const PrizeChip& p : Prizes(c.a, c.b, series)) got.push_back({p.cell, p.chip_type, p.fall_count});
    EXPECT_EQ(got, c.prizes);
    EXPECT_EQ(series, c.series_after);
  }
}

TEST_F(ChipsPrizesTest, OnlyASwapEarnsPrizes) {
  Place({"GYGY", "RRRR", "YGYG"});
  MatchSeries series{{1, 1}};
  // The board has a line of four and a series one short of its prize, so with a swap it would earn
  // both kinds.
  EXPECT_TRUE(Prizes(-1, -1, series).empty());
  EXPECT_EQ(series, (MatchSeries{{1, 1}})) << "a search after falls leaves the series alone";
}

TEST_F(ChipsPrizesTest, ApplyPrizesPlacesWhatItCanKeepsTheRestAndTellsTheUserEvents) {
  UserEventsRecorder events;
  SetFieldUserEvents(&events);
  Place({"G.Y", "RYG", "#GB"});
  // Counting clears the dirty mark, so the check further down shows that ApplyPrizes set it again.
  field->GetMoveCount();
  // Cell 1 is empty, 3 holds a red chip and 6 is the '#'. The last entry names cell 1 again, and
  // entries are handled in order, so it finds the cell taken by the first.
  std::vector<PrizeChip> prizes = {{1, kChest, 2}, {3, kPrize, 1}, {6, kPrize, 1}, {1, kPrize, 1}};
  field->ApplyPrizes(prizes);

  EXPECT_EQ(field->GetChipType(1), kChest);
  EXPECT_EQ(field->GetCell(1)->_chip->GetFalls(), 2);
  EXPECT_EQ(events.prize_balls, std::vector<int>{kChest});
  EXPECT_EQ(statistics.n_chests_got, 1) << "the series prize counts as a chest";
  // Prizes that were placed are removed from the caller's list and the rest keep their order, so
  // the same list can be passed in again later.
  ASSERT_EQ(prizes.size(), 3u);
  EXPECT_EQ(prizes[0].cell, 3) << "an occupied cell keeps its prize waiting";
  EXPECT_EQ(prizes[1].cell, 6) << "so does a cell that is not in play";
  EXPECT_EQ(prizes[2].cell, 1) << "and the cell just filled";
  EXPECT_TRUE(field->IsMovesDirty());
  EXPECT_TRUE(field->IsHintDirty());

  // A long-line prize is not a chest.
  field->CreateChip(3, 2, 0, 0, 0.0f);
  field->SetChipState(3, DEAD, false);
  prizes = {{7, kPrize, 1}};
  // Cell 7 is emptied by hand. The chip and the state are held separately, so both have to be
  // changed.
  field->GetCell(7)->_chip.reset();
  field->GetCell(7)->_cell_state = CChipsField::CELL_EMPTY;
  field->ApplyPrizes(prizes);
  EXPECT_TRUE(prizes.empty());
  EXPECT_EQ(events.prize_balls, (std::vector<int>{kChest, kPrize}));
  // Only ball 30 carries chest='1' in kMatchBalls, so placing prize 31 leaves the chest count at
  // one.
  EXPECT_EQ(statistics.n_chests_got, 1);
}

// ---------------------------------------------------------------------------------------
// Hints.

std::vector<std::vector<int>> HintRows(const HintMoveList& list) {
  // Turns each hint into {distance, lower cell, higher cell}, so a whole list is compared at once,
  // its order included.
  std::vector<std::vector<int>> out;
  for (const HintMove& m : list) out.push_back({static_cast<int>(m.distance), m.lower, m.higher});
  return out;
}

// A 7 x 7 board of 18 moves; the lists were worked out by hand from the ring rule.
const std::vector<std::string> kHintBoard = {"GRGBYGR", "RYRGBBY", "YGRRYBG", "GGYRGYB",
                                             "GRYBGYG", "YYBYBBY", "YGRYGYB"};

// Rings decide which moves are gathered and distance decides their order. From cell 0 the move 37
// <-> 38 also has distance 7, like the last entry, but it is missing: it lies wholly in row 5, one
// ring beyond the row 4 cell that brought in 31 <-> 38.
TEST_F(ChipsMatchesTest, HintsComeRingByRingInDistanceOrder) {
  Place(kHintBoard);
  ASSERT_EQ(field->GetMoveCount(), 18);
  // From the centre: the ring that reaches ten is added whole, so the list holds more.
  const auto centre = field->FindHintMoves(24);
  ASSERT_NE(centre, nullptr);
  EXPECT_FALSE(field->IsHintDirty());
  // Distance is the index difference split into whole rows plus the remainder, for the nearer cell
  // of the move. For 14 <-> 15 from 24: 24 - 15 = 9, and 9 / 7 + 9 % 7 = 1 + 2 = 3. Equal
  // distances are ordered by lower cell, then by higher.
  EXPECT_EQ(HintRows(*centre), (std::vector<std::vector<int>>{{0, 23, 24},
                                                              {1, 30, 31},
                                                              {1, 31, 38},
                                                              {2, 3, 10},
                                                              {2, 9, 10},
                                                              {2, 26, 27},
                                                              {2, 37, 38},
                                                              {3, 14, 15},
                                                              {3, 39, 46},
                                                              {4, 1, 8},
                                                              {4, 28, 29},
                                                              {4, 40, 41},
                                                              {4, 40, 47},
                                                              {5, 18, 19},
                                                              {6, 30, 37},
                                                              {6, 36, 37}}));
  // From a corner the rings stop as soon as ten are found; the corner's own row counts too (1 <-> 2).
  EXPECT_EQ(HintRows(*field->FindHintMoves(0)), (std::vector<std::vector<int>>{{1, 1, 2},
                                                                               {1, 1, 8},
                                                                               {2, 14, 15},
                                                                               {3, 3, 10},
                                                                               {3, 9, 10},
                                                                               {4, 28, 29},
                                                                               {5, 23, 24},
                                                                               {6, 18, 19},
                                                                               {6, 30, 31},
                                                                               {6, 30, 37},
                                                                               {7, 31, 38}}));
}

TEST_F(ChipsMatchesTest, HintsFromAnEdgeRowSearchThatRowToo) {
  // Two moves: 2 <-> 3 in the top row and 23 <-> 24 in the bottom row.
  const std::vector<std::string> two_edges = {"PPYPR", "BYRGB", "RGBYR", "BYRGB", "RPPYP"};
  struct Case {
    const char* name;
    std::vector<std::string> board;
    int cell;
    std::vector<std::vector<int>> hints;
  };
  // The distances follow from the index difference: from cell 24 to cell 3 it is 21, four rows of
  // five and one over, so 5. From cell 20 it is 17, three rows and two over, again 5.
  const std::vector<Case> cases = {
      {"bottom-right corner", two_edges, 24, {{0, 23, 24}, {5, 2, 3}}},
      {"bottom-left corner", two_edges, 20, {{3, 23, 24}, {5, 2, 3}}},
      {"bottom row, middle", two_edges, 22, {{1, 23, 24}, {4, 2, 3}}},
      {"top-left corner", two_edges, 0, {{2, 2, 3}, {7, 23, 24}}},
      {"top-right corner", two_edges, 4, {{1, 2, 3}, {4, 23, 24}}},
      {"top row, middle", two_edges, 2, {{0, 2, 3}, {5, 23, 24}}},
      // The nearer move in the own row comes before one further up.
      {"bottom row, moves above", {"BYRGB", "RGBYR", "BYRGB", "RGRRB"}, 19, {{2, 4, 9}, {3, 15, 16}, {4, 2, 7}}},
      // The only move lies in the own row, far from the cell: it must still be found.
      {"top row, only move", {"RGRRB", "GBYGY", "BYRGB"}, 4, {{3, 0, 1}}},
      {"bottom row, only move", {"BYRGB", "GBYGY", "RGRRB"}, 14, {{3, 10, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(c.board);
    EXPECT_EQ(HintRows(*field->FindHintMoves(c.cell)), c.hints);
  }
}

// Declared here because the next test needs it; the body is further down, with the tests of
// guaranteed moves.
std::vector<std::string> LineFreeBoard(std::mt19937& rng, int width, int height, int locked_percent);

TEST_F(ChipsMatchesTest, HintsFromAnyCellReachTheLimitWhenTheFieldHasTheMoves) {
  // The rings cover the whole field before they stop, so from every cell, corners and
  // edges included, the list must reach min(move count, 10).
  std::mt19937 rng(11);
  int short_boards = 0;
  for (int n = 0; n < 120; ++n) {
    // n runs through all 25 sizes from 3 x 3 to 7 x 7, the width changing fastest, so narrow, flat
    // and square boards all come up several times.
    const int width = 3 + n % 5, height = 3 + (n / 5) % 5;
    Place(LineFreeBoard(rng, width, height, 0));
    const int moves = field->GetMoveCount();
    short_boards += moves > 0 && moves < 10;
    for (int c = 0; c < field->GetCellCount(); ++c) {
      const auto list = field->FindHintMoves(c);
      // At least, not exactly: the ring that reaches ten is added whole, so a list may be longer
      // than the limit.
      ASSERT_GE(static_cast<int>(list->size()), std::min(moves, 10))
          << width << " x " << height << " board " << n << " from cell " << c;
    }
  }
  EXPECT_GT(short_boards, 0) << "some boards must have fewer moves than the limit";
}

TEST_F(ChipsMatchesTest, AFarMoveIsFoundRingAfterRing) {
  Place({"GYGGY", "RBRBR", "RBYGY", "GGRRG", "BGYRY"});
  ASSERT_EQ(field->GetMoveCount(), 1);
  // Cell 1 is 11 before cell 12, two rows of five and one over, hence 3. Both cells of the move
  // are in the top row, so only the outermost ring can find it.
  EXPECT_EQ(HintRows(*field->FindHintMoves(12)), (std::vector<std::vector<int>>{{3, 0, 1}}));
}

TEST_F(ChipsMatchesTest, HintDistanceIsTakenOnTheCellIndexes) {
  // Width 5: cell 4 ends row 0 and the move 5<->6 starts row 1: index distance 1, not 5.
  Place({"YBYBY", "RGRRB", "BYBYG"});
  ASSERT_EQ(field->GetMoveCount(), 1);
  const auto list = field->FindHintMoves(4);
  EXPECT_EQ(HintRows(*list), (std::vector<std::vector<int>>{{1, 5, 6}}));
}

TEST_F(ChipsMatchesTest, AHintFromOutsideTheFieldStartsAtARandomCell) {
  Place(kHintBoard);
  field->GetMoveCount();
  core::SeedRandom(7);
  const auto from_outside = field->FindHintMoves(-1);
  // This draw shows where the generator stands after the call. The second half repeats the seed
  // and one draw by hand and must arrive at the same value.
  const int next = core::Random(0, 1000);

  core::SeedRandom(7);
  // 48 is the last cell of the 7 x 7 board.
  const int cell = core::Random(0, 48);
  EXPECT_EQ(cell, 17) << "the generator's sequence for seed 7";
  EXPECT_EQ(core::Random(0, 1000), next) << "exactly one draw";
  EXPECT_EQ(HintRows(*from_outside), HintRows(*field->FindHintMoves(cell)));

  // Inside the field nothing is drawn.
  core::SeedRandom(7);
  field->FindHintMoves(0);
  // 17 is still the first number after seed 7, so the call consumed none.
  EXPECT_EQ(core::Random(0, 48), 17);
}

TEST_F(ChipsMatchesTest, NoMovesNoHints) {
  Place({"RGB", "GBR", "BRG"});
  EXPECT_EQ(field->GetMoveCount(), 0);
  // With no moves the result is an empty list, not a null pointer, so a caller may read it
  // directly.
  EXPECT_TRUE(field->FindHintMoves(4)->empty());
}

// ---------------------------------------------------------------------------------------
// Guaranteed moves.

// A board without lines, in colours 1..4, drawn so that no cell completes a line.
std::vector<std::string> LineFreeBoard(std::mt19937& rng, int width, int height, int locked_percent) {
  // Cells are filled row by row, so only the two to the left and the two above can already hold a
  // colour; the rest are still '.'.
  std::vector<std::string> rows(height, std::string(width, '.'));
  std::uniform_int_distribution<int> colour(0, 3);
  std::uniform_int_distribution<int> roll(0, 99);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      char c;
      do {
        // The row can rule out one colour and the column one more, so at least two of the four
        // remain and the loop always ends. Comparing through toupper makes locked neighbours count
        // as their colour.
        c = "RGBY"[colour(rng)];
      } while ((x >= 2 && toupper(rows[y][x - 1]) == c && toupper(rows[y][x - 2]) == c) ||
               (y >= 2 && toupper(rows[y - 1][x]) == c && toupper(rows[y - 2][x]) == c));
      // The lock is rolled after the colour is settled, so it has no effect on which colours are
      // allowed.
      rows[y][x] = roll(rng) < locked_percent ? static_cast<char>(tolower(c)) : c;
    }
  return rows;
}

TEST_F(ChipsMatchesTest, EnsureMinMovesRecoloursWithoutLinesInAtMostSixRounds) {
  std::mt19937 rng(7);
  int reached = 0;
  for (int n = 0; n < 300; ++n) {
    // Every third board has about 90 of 100 chips locked. Few swaps are possible there, so the
    // minimum may stay out of reach and the limit on rounds matters.
    const std::vector<std::string> rows = LineFreeBoard(rng, 9, 9, n % 3 == 0 ? 90 : 0);
    Place(rows);
    const int before = field->GetMoveCount();
    const int missing = 3 + n % 5;
    field->EnsureMinMoves(missing);
    int recoloured = 0;
    for (int i = 0; i < field->GetCellCount(); ++i) {
      // Recolouring must not complete a line, or the board would start with a match that no player
      // made.
      ASSERT_FALSE(field->HasMatchAt(i)) << "board " << n << " cell " << i;
      // Compares with the drawn rows and so counts the cells whose colour ended up different.
      recoloured += field->GetChipType(i) != TypeOf(rows[i / 9][i % 9]);
      EXPECT_EQ(field->GetCell(i)->_chip->GetLockCount(), LockedOf(rows[i / 9][i % 9]) ? 1u : 0u);
    }
    EXPECT_LE(recoloured, 18) << "six rounds of three";
    // Reaching the minimum is not required of each board, only of at least one, since the rounds
    // may run out first.
    reached += field->GetMoveCount() >= before + missing;
  }
  EXPECT_GT(reached, 0);
}

TEST_F(ChipsMatchesTest, WithoutLevelTypesEnsureMinMovesDrawsAndChangesNothing) {
  const std::vector<std::string> rows = {"RGB", "GBR", "BRG"};
  test::DebugCapture quiet;
  const core::failure_handler previous = core::GetFailureHandler();
  // Loading the unknown type reports a failure, so a handler that does nothing stands in for that
  // one call. The previous one is put back before any check is made.
  core::SetFailureHandler([](int, bool, const char*, int, const char*) {});
  Place(rows, {99});  // a type the chips depot does not know: the level has none
  core::SetFailureHandler(previous);
  ASSERT_TRUE(field->GetLevelTypes().empty());
  core::SeedRandom(3);
  field->EnsureMinMoves(3);
  // A draw inside EnsureMinMoves would have moved the generator on, and this number would then
  // differ from the one drawn straight after reseeding.
  const int next = core::Random(0, 1000);
  core::SeedRandom(3);
  EXPECT_EQ(core::Random(0, 1000), next) << "no draw from an empty list";
  for (int i = 0; i < 9; ++i) EXPECT_EQ(field->GetChipType(i), TypeOf(rows[i / 3][i % 3]));
}

TEST_F(ChipsMatchesTest, AFieldNotLoadedAnswersEmptyAndDrawsNothing) {
  // The field is constructed but Load is never called, so it has no cells.
  CChipsField empty(&statistics);
  core::SeedRandom(3);
  EXPECT_EQ(empty.GetMoveCount(), 0);
  // A start of -1 normally draws a random cell; with no cells to choose from, the generator must
  // stay untouched.
  EXPECT_TRUE(empty.FindHintMoves(-1)->empty());
  EXPECT_FALSE(empty.HasMatchAt(0));
  std::vector<PrizeChip> prizes = {{0, kPrize, 1}};
  empty.ApplyPrizes(prizes);
  // The prize has no cell to go to and stays in the list, as it does for an occupied cell.
  EXPECT_EQ(prizes.size(), 1u);
  const int next = core::Random(0, 1000);
  core::SeedRandom(3);
  EXPECT_EQ(core::Random(0, 1000), next);
}

TEST_F(ChipsMatchesTest, EnsureMinMovesStopsWhenNothingCanHelp) {
  // Every chip locked: nothing can ever be swapped.
  Place({"rgb", "gbr", "brg"});
  // The call has to return with the target unmet: recolouring a locked chip can never make it
  // swappable.
  field->EnsureMinMoves(3);
  EXPECT_EQ(field->GetMoveCount(), 0);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(field->HasMatchAt(i));
}

// ---------------------------------------------------------------------------------------
// Every shipped level, loaded fresh over our content as the game loads it.

std::string ReadDataFile(const std::string& relative) {
  // Read in binary so that the bytes arrive unchanged on every platform. A file that cannot be
  // opened gives an empty string and no error.
  std::ifstream in(test::InBuildTree(ZANT_DATA_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ShippedLevels() {
  std::vector<std::string> out;
  // The paths returned are relative to this root and use forward slashes, the form ReadDataFile
  // takes. A missing levels folder makes the iterator throw.
  const std::filesystem::path root = std::filesystem::path(test::InBuildTree(ZANT_DATA_DIR));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Settings/Scenes/Game/Levels"))
    if (entry.is_regular_file() && entry.path().extension() == ".xml")
      out.push_back(std::filesystem::relative(entry.path(), root).generic_string());
  // Directory iteration has no guaranteed order, so sorting makes every run visit the levels in
  // the same sequence.
  std::sort(out.begin(), out.end());
  return out;
}

// Works over the shipped settings and balls instead of the small texts above, and creates no
// adventure depot. The field and the level depot are made by the test itself, for each level and
// seed.
class ShippedLevelMovesTest : public test::GameDepotTest {
protected:
  ShippedLevelMovesTest() {
    const xml_file_ptr settings(new CXmlFile(ReadDataFile("Settings/Scenes/Game/game_settings.xml"), true));
    common = settings->GetNode("GameSettings").GetChild("Common");
    CChipsField::ResetSettings();
    CChipsField::LoadSettings(common);
    CreateCommonDepot(common);
    // The real ball list is stored under the path that the other fixture fills with its own text,
    // again before the chips depot is created.
    fs->files["Settings/Scenes/Game/game_balls.xml"] = ReadDataFile("Settings/Scenes/Game/game_balls.xml");
    CreateChipsDepot();
  }
  ~ShippedLevelMovesTest() override {
    field.reset();
    if (GetLevelDepot()) DestroyLevelDepot();
    DestroyChipsDepot();
    DestroyCommonDepot();
    CChipsField::ResetSettings();
    core::SeedRandom(12345);
  }

  CXmlNode common;
  // Declared before field for the same reason as in ChipsMatchesTest: the field is given its
  // address.
  LockStatistics statistics;
  std::unique_ptr<CChipsField> field;
};

TEST_F(ShippedLevelMovesTest, EveryShippedLevelOffersTheMinimumMovesAfterLoadOver200Seeds) {
  const int minimum = CChipsField::Settings().min_moves_count_at_start;
  // With a minimum of 0 the check on the move count below could not fail.
  ASSERT_GE(minimum, 1);
  const std::vector<std::string> levels = ShippedLevels();
  // Makes sure the levels folder was really found, since an empty list would pass without testing
  // anything.
  ASSERT_GE(levels.size(), 5u);
  for (const std::string& file : levels) {
    const xml_file_ptr document(new CXmlFile(ReadDataFile(file), true));
    const CXmlNode level = document->GetNode("Level");
    std::string reason;
    if (!CheckLevelDocument(level, reason)) continue;
    // Larger than any real move count, so the first seed replaces it. It is recorded unchanged for
    // a level that has no chips to play.
    int fewest = 1 << 30;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      // As in Place, the field goes before the level depot, and both are made anew so that nothing
      // carries over from the previous seed.
      field.reset();
      if (GetLevelDepot()) DestroyLevelDepot();
      CreateLevelDepot(level);
      // Seeded just before the field is built and filled, so a seed named in a failure message
      // gives the same board again.
      core::SeedRandom(seed);
      field = std::make_unique<CChipsField>(&statistics);
      field->Load(level, true);
      // The list comes from the level and not from the seed, so the other seeds would find it
      // empty too.
      if (field->GetLevelTypes().empty()) break;  // a level without chips to play
      fewest = std::min(fewest, field->GetMoveCount());
      ASSERT_GE(field->GetMoveCount(), minimum) << file << " seed " << seed;
      for (int i = 0; i < field->GetCellCount(); ++i)
        ASSERT_FALSE(field->HasMatchAt(i)) << file << " seed " << seed << " cell " << i;
    }
    // Keeps the lowest count over the seeds in the test report, which shows how close each level
    // comes to the minimum even when the test passes.
    RecordProperty(file, fewest);
  }
}

}  // namespace
