// The user events' condition checks: one table per trigger kind (a condition, where the
// player is, the trigger data in order, the step at which the event fires and its counter
// afterwards), the pending flags, nested firings, the resets, and the field's and the
// player's record's doors into the depot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/shop/epochs_depot.h"
#include "user/IPlayerUserEvents.h"
#include "user/UserEventTriggerFixture.h"
#include "user/user_event_state.h"

namespace zant::test {
namespace {

// One scenario for Run(), which builds an event with the id "e" from it. A non-empty attrs
// replaces the default attributes as a whole, so a row that sets mode must also repeat
// available_by_default='true', or its event starts out unavailable. The row "an unavailable event
// is never tested" relies on just that.
struct UserTriggerRow {
  const char* name;
  std::string condition;  // attributes of If
  std::string attrs;      // attributes of UserEvent; empty: mode any, available
  UserEventContext context;
  std::vector<UserEventStep> steps;
  // Counts from 0 over all the steps, including those that raise no trigger. In "levels 5..7: up
  // to level 7" the level change is step 1, so the second swap, which fires the event, is step 2.
  int fires_at;  // index of the step that fires the event; -1: never
  // Read after the last step, not at the moment of firing. A 0 in a row whose event fires records
  // that this kind judges a single report or the player's record and does not count in if_counter.
  int counter;   // if_counter after the last step
};

// Runs whole tables inside one test, with a new depot and a new player's record for each row. The
// first row uses the record made by the base constructor, and the base destructor destroys the one
// left by the last row, so Run() has to finish with a live record.
class UserEventTriggerTableTest : public UserEventTriggerTest {
protected:
  // Loads the row's event, puts the player in place, then runs the steps while watching for the
  // first one after which the event is acquired. The depot is already plugged in when Enter()
  // changes mode, level and playing state. Steps after the firing still run, since the counter is
  // compared at the very end.
  void Run(const std::vector<UserTriggerRow>& rows) {
    for (const UserTriggerRow& row : rows) {
      SCOPED_TRACE(row.name);
      // Empty attrs must go through the default argument. Handing the empty string on would
      // replace the defaults with nothing, and the event would lose both its mode and its
      // availability.
      Load(row.attrs.empty() ? UserEventXml("e", row.condition) : UserEventXml("e", row.condition, "", row.attrs));
      // GetEvent("e") below relies on the event having been loaded. A failure here returns from
      // Run(), so the remaining rows are skipped, but the calling test goes on and still reaches
      // its own clean-up.
      ASSERT_EQ(1u, depot->GetEvents().size());
      Enter(row.context);
      int fired = -1;
      for (std::size_t i = 0; i < row.steps.size(); ++i) {
        row.steps[i](*depot);
        // The check on fired keeps the first step. An event stays acquired afterwards, so without
        // it the index would move on with every later step: "the first gain that leaves 100" would
        // give 3 instead of 2.
        if (fired < 0 && depot->GetEvent("e").is_acquired) fired = static_cast<int>(i);
      }
      // fired starts at -1, the same value a row uses for "never", so one comparison covers both
      // kinds of row.
      EXPECT_EQ(row.fires_at, fired);
      EXPECT_EQ(row.counter, depot->GetEvent("e").if_counter);
      // The next row starts from a new record.
      DestroyUser();
      // Resources, solved puzzles and completed levels live in the record, not in the depot, so
      // reloading the depot alone would let one row's gains leak into the next.
      CreateUser();
      // Repeats what the base constructor does for the first record. The fake loop clock is not
      // set back between rows, so the session has to be timed from its present value.
      GetUser()->_session_timer.Restart(0);
    }
  }
};

// A swap whose longest line overall and longest line of one category can differ: (5, 2, 3) is a
// line of 5 somewhere, but only 3 for category 2. Categories count from 1 and the array from 0, so
// category must be at least 1.
MoveStatData UserTriggersByCategory(int longest, int category, int category_longest) {
  MoveStatData move = UserEventMoveReport(MoveStatData::KIND_MOVE, longest);
  move.max_length_by_resource[category - 1] = category_longest;
  return move;
}

// A report of kind cascade with its place in the chain. The chain length and the line length are
// separate: the automatch rows vary the chain and keep lines of 3, while the match rows pass lines
// of 5 to show that a cascade does not count as a swap.
MoveStatData UserTriggersCascade(int chain, int longest = 3) {
  MoveStatData move = UserEventMoveReport(MoveStatData::KIND_CASCADE, longest);
  move.cascade = chain;
  return move;
}

// A longest line of 0 also gives n_matches 0, so the report carries no match besides its kind. The
// series row puts it between two good swaps to show that it leaves the count alone.
const MoveStatData kUserTriggersTakenBack = UserEventMoveReport(MoveStatData::KIND_WRONG_MOVE, 0);

// Covers what the field reports after moves. In the series rows, swaps of 4, 5 and 4 count 1, 2,
// 3, though a taken-back swap and a cascade lie between them. With a line of 3 in the middle the
// count goes 1, 2, 0, 1, 2 and never reaches the amount of 3. Effective moves follow the same
// pattern: a move that breaks nothing resets the count, but a cascade that breaks nothing does
// not.
TEST_F(UserEventTriggerTableTest, MatchReports) {
  const UserEventContext adventure;
  // The copies differ from the base context, which is at level 1, in the level alone. Against a
  // range of 5 to 7, level 4 lies just below, 5 is the first level inside and 8 is just past the
  // end.
  UserEventContext level4 = adventure;
  level4.level = 4;
  UserEventContext level5 = adventure;
  level5.level = 5;
  UserEventContext level8 = adventure;
  level8.level = 8;
  // The in-time rows use a sliding window. With 5 s and an amount of 2, combos at 0, 6 and 8 fire
  // on the third: 6 - 0 is too long, but 8 - 6 = 2 fits. The limit itself is included, as
  // effective moves at 0 and 5 fire. These kinds work on time stamps, so their counter stays 0.
  Run({
      {"a match of length 4",
       "type='IF_PLAYER_MAKE_MATCH' length='4'",
       "",
       adventure,
       {UserEventSwap(3), UserEventSwap(4)},
       1,
       0},
      {"a match counts only the player's swaps",
       "type='IF_PLAYER_MAKE_MATCH' length='4'",
       "",
       adventure,
       {UserEventRaiseMove(UserTriggersCascade(1, 5)),
        UserEventRaiseMove(UserEventMoveReport(MoveStatData::KIND_NO_MOVE_KILL, 6))},
       -1,
       0},
      {"a match of a chip category looks at that category's line",
       "type='IF_PLAYER_MAKE_MATCH' id='2' length='4'",
       "",
       adventure,
       {UserEventRaiseMove(UserTriggersByCategory(5, 2, 3)), UserEventRaiseMove(UserTriggersByCategory(5, 1, 4)),
        UserEventRaiseMove(UserTriggersByCategory(4, 2, 4))},
       2,
       0},
      {"an id outside the categories means any chip",
       "type='IF_PLAYER_MAKE_MATCH' id='7' length='4'",
       "",
       adventure,
       {UserEventSwap(4)},
       0,
       0},
      {"a combo of two lines",
       "type='IF_PLAYER_MAKE_COMBO' length='2'",
       "",
       adventure,
       {UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 0)), UserEventRaiseMove(UserEventMoveReport(3, 3, 0, 2)),
        UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 2))},
       2,
       0},
      {"a series of three: a taken-back swap and a cascade neither count nor break it",
       "type='IF_PLAYER_MAKE_MATCH_SERIES' length='4' amount='3'",
       "",
       adventure,
       {UserEventSwap(4), UserEventRaiseMove(kUserTriggersTakenBack), UserEventRaiseMove(UserTriggersCascade(2, 5)),
        UserEventSwap(5), UserEventSwap(4)},
       4,
       3},
      {"a line of 3 breaks the series",
       "type='IF_PLAYER_MAKE_MATCH_SERIES' length='4' amount='3'",
       "",
       adventure,
       {UserEventSwap(4), UserEventSwap(4), UserEventSwap(3), UserEventSwap(4), UserEventSwap(4)},
       -1,
       2},
      {"combo series have no rule and never pass",
       "type='IF_PLAYER_MAKE_COMBO_SERIES' length='2' amount='1'",
       "",
       adventure,
       {UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 3)), UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 3))},
       -1,
       0},
      {"effective moves in a row",
       "type='IF_PLAYER_MAKE_EFFECTIVE_MOVES_SERIES' amount='2'",
       "",
       adventure,
       {UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 0, 1)), UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 0, 0)),
        UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 0, 2)), UserEventRaiseMove(UserEventMoveReport(3, 3, 0, 0, 0)),
        UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 0, 1))},
       4,
       2},
      {"three matches within 10 s: 0, 4, 9",
       "type='IF_PLAYER_MAKE_MATCH_IN_TIME' length='3' time='10' amount='3'",
       "",
       adventure,
       {UserEventSwap(3, 0.0f), UserEventSwap(3, 4.0f), UserEventSwap(3, 9.0f)},
       2,
       0},
      {"not within 10 s: 0, 4, 11",
       "type='IF_PLAYER_MAKE_MATCH_IN_TIME' length='3' time='10' amount='3'",
       "",
       adventure,
       {UserEventSwap(3, 0.0f), UserEventSwap(3, 4.0f), UserEventSwap(3, 11.0f)},
       -1,
       0},
      {"a short match is not stamped",
       "type='IF_PLAYER_MAKE_MATCH_IN_TIME' length='4' time='10' amount='2'",
       "",
       adventure,
       {UserEventSwap(4, 0.0f), UserEventSwap(3, 1.0f), UserEventSwap(4, 2.0f)},
       2,
       0},
      {"combos in time",
       "type='IF_PLAYER_MAKE_COMBO_IN_TIME' length='2' time='5' amount='2'",
       "",
       adventure,
       {UserEventRaiseMove(UserEventMoveReport(1, 3, 0.0f, 2)), UserEventRaiseMove(UserEventMoveReport(1, 3, 6.0f, 2)),
        UserEventRaiseMove(UserEventMoveReport(1, 3, 8.0f, 3))},
       2,
       0},
      {"effective moves in time",
       "type='IF_PLAYER_MAKE_EFFECTIVE_MOVES_IN_TIME' time='5' amount='2'",
       "",
       adventure,
       {UserEventRaiseMove(UserEventMoveReport(1, 3, 0.0f, 0, 1)),
        UserEventRaiseMove(UserEventMoveReport(1, 3, 1.0f, 0, 0)),
        UserEventRaiseMove(UserEventMoveReport(1, 3, 5.0f, 0, 1))},
       2,
       0},
      {"a cascade chain of 3",
       "type='IF_PLAYER_MAKE_AUTOMATCH_CHAIN' amount='3'",
       "",
       adventure,
       {UserEventRaiseMove(UserTriggersCascade(2)), UserEventRaiseMove(UserEventMoveReport(1, 5)),
        UserEventRaiseMove(UserTriggersCascade(3))},
       2,
       0},
      {"matches in the level",
       "type='IF_PLAYER_MAKE_MATCH_IN_LEVEL' length='4' amount='2'",
       "",
       adventure,
       {UserEventSwap(4), UserEventSwap(3), UserEventRaiseMove(UserTriggersCascade(1, 5)), UserEventSwap(5)},
       3,
       2},
      {"combos in the level",
       "type='IF_PLAYER_MAKE_COMBO_IN_LEVEL' length='2' amount='2'",
       "",
       adventure,
       {UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 2)), UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 0)),
        UserEventRaiseMove(UserEventMoveReport(1, 3, 0, 3))},
       2,
       2},
      {"a blitz event is untouched in the adventure",
       "type='IF_PLAYER_MAKE_MATCH_SERIES' length='3' amount='2'",
       "mode='blitz' available_by_default='true'",
       adventure,
       {UserEventSwap(4), UserEventSwap(4)},
       -1,
       0},
      {"levels 5..: not at level 4",
       "type='IF_PLAYER_MAKE_MATCH_IN_LEVEL' length='3' amount='1'",
       "mode='any' from_level='5' available_by_default='true'",
       level4,
       {UserEventSwap(4), UserEventSwap(4)},
       -1,
       0},
      {"levels 5..: at level 5",
       "type='IF_PLAYER_MAKE_MATCH_IN_LEVEL' length='3' amount='1'",
       "mode='any' from_level='5' available_by_default='true'",
       level5,
       {UserEventSwap(4)},
       0,
       1},
      {"levels 5..: at level 8",
       "type='IF_PLAYER_MAKE_MATCH_IN_LEVEL' length='3' amount='1'",
       "mode='any' from_level='5' available_by_default='true'",
       level8,
       {UserEventSwap(4)},
       0,
       1},
      {"levels 5..7: not at level 8",
       "type='IF_PLAYER_MAKE_MATCH_IN_LEVEL' length='3' amount='1'",
       "mode='any' from_level='5' to_level='7' available_by_default='true'",
       level8,
       {UserEventSwap(4)},
       -1,
       0},
      {"levels 5..7: up to level 7",
       "type='IF_PLAYER_MAKE_MATCH_IN_LEVEL' length='3' amount='2'",
       "mode='any' from_level='5' to_level='7' available_by_default='true'",
       level5,
       {UserEventSwap(4), UserEventSetLevel(7), UserEventSwap(4)},
       2,
       2},
      {"an unavailable event is never tested",
       "type='IF_PLAYER_MAKE_MATCH' length='3'",
       "mode='any'",
       adventure,
       {UserEventSwap(5)},
       -1,
       0},
  });
}

// The gains go through the player's record, which reports them to the depot, so the rows cover
// that path as well. Losses are not subtracted from a sum of gains: 60, then -30, then 50 gives
// 110. The "has resource" kind looks at the balance instead and fires when 60 + 40 reaches 100.
TEST_F(UserEventTriggerTableTest, ResourceGains) {
  const UserEventContext adventure;
  // Enter() starts a level for this context. The same gain of 60 of resource 2 then counts for the
  // in-level condition, while the row outside a level leaves the counter at 0.
  UserEventContext playing;
  playing.playing = true;
  // In the score row the 500 comes before play starts and is ignored. The first 60 is counted but
  // cleared by the level start, and then 60 + 40 reaches 100 at step 5. Without the clearing, the
  // event would already fire at step 4 with 120.
  Run({
      {"has resource 1: the first gain that leaves 100",
       "type='IF_PLAYER_HAS_RESOURCE' id='1' amount='100'",
       "",
       adventure,
       {UserEventAddResource(2, 500), UserEventAddResource(1, 60), UserEventAddResource(1, 40),
        UserEventAddResource(1, 10)},
       2,
       0},
      {"gains of resource 1 add up",
       "type='IF_PLAYER_GET_RESOURCE' id='1' amount='100'",
       "",
       adventure,
       {UserEventAddResource(1, 60), UserEventAddResource(2, 200), UserEventAddResource(1, -30),
        UserEventAddResource(1, 50)},
       3,
       110},
      {"a gain in the level outside a level",
       "type='IF_PLAYER_GET_RESOURCE_IN_LEVEL' id='2' amount='50'",
       "",
       adventure,
       {UserEventAddResource(2, 60)},
       -1,
       0},
      {"a gain in the level while playing",
       "type='IF_PLAYER_GET_RESOURCE_IN_LEVEL' id='2' amount='50'",
       "",
       playing,
       {UserEventAddResource(3, 60), UserEventAddResource(2, 60)},
       1,
       60},
      {"score in the level: only while playing, cleared at level start",
       "type='IF_PLAYER_GET_SCORE_IN_LEVEL' amount='100'",
       "",
       adventure,
       {UserEventAddResource(4, 500), UserEventSetPlaying(true), UserEventAddResource(4, 60),
        UserEventRaiseLevelStart(), UserEventAddResource(4, 60), UserEventAddResource(4, 40)},
       5,
       100},
      {"score anywhere",
       "type='IF_PLAYER_GET_SCORE' amount='100'",
       "",
       adventure,
       {UserEventAddResource(1, 100), UserEventAddResource(4, 99), UserEventAddResource(4, 1)},
       2,
       100},
      {"a resource gain of a blitz event in the adventure",
       "type='IF_PLAYER_GET_RESOURCE' id='1' amount='10'",
       "mode='blitz' available_by_default='true'",
       adventure,
       {UserEventAddResource(1, 60)},
       -1,
       0},
      {"a gain clamped away is no gain",
       "type='IF_PLAYER_GET_RESOURCE' id='15' amount='1'",
       "",
       adventure,
       {UserEventAddResource(15, 200), UserEventAddResource(15, 5)},
       0,
       200},
  });
}

// Takes the number of puzzle cells and the total of layers on them. If a cell has one or two
// layers, layers - cells gives the double ones and the rest are single: 2 cells with 3 layers are
// one of each, 2 with 4 are both double, and 2 with 2 are both single.
LevelPlayStatistics UserTriggersPuzzles(int cells, int layers) {
  LevelPlayStatistics statistics;
  statistics.puzzle_statistics.n_puzzle_cells = cells;
  statistics.puzzle_statistics.n_puzzles = layers;
  return statistics;
}

// Locks follow the arithmetic of the puzzle tiles: 1 chip with 2 layers is a double lock and no
// single one, while 2 chips with 3 layers are one of each. Freezes are a separate number and do
// not enter that sum.
LevelPlayStatistics UserTriggersLocks(int chips, int layers, int freezes) {
  LevelPlayStatistics statistics;
  statistics.lock_statistics.n_locked_chips = chips;
  statistics.lock_statistics.n_locks = layers;
  statistics.lock_statistics.n_freezes = freezes;
  return statistics;
}

// Mind the order of the two numbers, as both feed counting conditions. The puzzle ball row passes
// (5, 1) against an amount of 2, so mixing them up would fire the event a step early.
LevelPlayStatistics UserTriggersChests(int chests, int evaded) {
  LevelPlayStatistics statistics;
  statistics.lock_statistics.n_chests_got = chests;
  statistics.lock_statistics.n_puzzle_chips_evaded = evaded;
  return statistics;
}

// Fills the set of chip types now on the field, which the puzzle ball and prize ball conditions
// look into. The set is taken by value, so it can be moved into the statistics and the rows can
// pass a plain list such as {3, 9}.
LevelPlayStatistics UserTriggersOnField(std::set<int> types) {
  LevelPlayStatistics statistics;
  statistics.lock_statistics.now_chip_types = std::move(types);
  return statistics;
}

// A level start does two jobs here: it clears what is counted per level and it tests the
// conditions on the new level's field. The clearing rows would fire without it: two swaps before
// and two after make 4 against an amount of 3, and stamps at 0, 1 and 2 s would all fit into 10 s.
TEST_F(UserEventTriggerTableTest, LevelStarts) {
  const UserEventContext adventure;
  // By its layers this field has two double tiles, but both of its cells are marked as broken
  // below. The double tile row expects no firing from it and waits for the next field, which has 2
  // cells and 3 layers.
  LevelPlayStatistics broken = UserTriggersPuzzles(2, 4);
  broken.puzzle_statistics.n_puzzle_cells_broke = 2;
  Run({
      {"a series starts again",
       "type='IF_PLAYER_MAKE_MATCH_SERIES' length='3' amount='3'",
       "",
       adventure,
       {UserEventSwap(3), UserEventSwap(3), UserEventRaiseLevelStart(), UserEventSwap(3), UserEventSwap(3)},
       -1,
       2},
      {"stamps are dropped",
       "type='IF_PLAYER_MAKE_MATCH_IN_TIME' length='3' time='10' amount='3'",
       "",
       adventure,
       {UserEventSwap(3, 0.0f), UserEventSwap(3, 1.0f), UserEventRaiseLevelStart(), UserEventSwap(3, 2.0f)},
       -1,
       0},
      {"constructions bought in a row start again",
       "type='IF_PLAYER_MAKE_BUILT_SERIE' amount='3'",
       "",
       adventure,
       {UserEventRaise([](CUserEventDepot& d) { d.OnConstructionBuilt("mill"); }),
        UserEventRaise([](CUserEventDepot& d) { d.OnConstructionBuilt("tower"); }), UserEventRaiseLevelStart(),
        UserEventRaise([](CUserEventDepot& d) { d.OnConstructionBuilt("gate"); })},
       -1,
       1},
      {"bonuses used in the level start again",
       "type='IF_PLAYER_USE_BONUSES_IN_LEVEL' amount='2'",
       "",
       adventure,
       {UserEventRaise([](CUserEventDepot& d) { d.OnBonusApplied(); }), UserEventRaiseLevelStart(),
        UserEventRaise([](CUserEventDepot& d) { d.OnBonusApplied(); })},
       -1,
       1},
      {"single puzzle tiles: 2 cells, 3 layers",
       "type='IF_GAME_PUZZLE_TILE_APPEAR'",
       "",
       adventure,
       {UserEventRaiseLevelStart(UserTriggersPuzzles(2, 4)), UserEventRaiseLevelStart(UserTriggersPuzzles(2, 3))},
       1,
       0},
      {"double puzzle tiles: 2 cells, 3 layers",
       "type='IF_GAME_DOUBLE_PUZZLE_TILE_APPEAR'",
       "",
       adventure,
       {UserEventRaiseLevelStart(UserTriggersPuzzles(2, 2)), UserEventRaiseLevelStart(broken),
        UserEventRaiseLevelStart(UserTriggersPuzzles(2, 3))},
       2,
       0},
      {"single locks",
       "type='IF_GAME_LOCK_APPEAR'",
       "",
       adventure,
       {UserEventRaiseLevelStart(UserTriggersLocks(1, 2, 0)), UserEventRaiseLevelStart(UserTriggersLocks(2, 3, 0))},
       1,
       0},
      {"double locks",
       "type='IF_GAME_DOUBLE_LOCK_APPEAR'",
       "",
       adventure,
       {UserEventRaiseLevelStart(UserTriggersLocks(2, 2, 0)), UserEventRaiseLevelStart(UserTriggersLocks(2, 3, 0))},
       1,
       0},
      {"freezes",
       "type='IF_GAME_FREEZE_APPEAR'",
       "",
       adventure,
       {UserEventRaiseLevelStart(UserTriggersLocks(0, 0, 0)), UserEventRaiseLevelStart(UserTriggersLocks(0, 0, 1))},
       1,
       0},
      {"match conditions do not pass at a level start",
       "type='IF_PLAYER_MAKE_MATCH' length='0'",
       "",
       adventure,
       {UserEventRaiseLevelStart()},
       -1,
       0},
  });
}

// Covers the reports made while a level runs. Chests of the running level are added for the test
// but not stored: a completed level leaves 2 in the counter, a report of 2 makes 4, and a report
// of 3 makes 5 and fires. The counter stays at 2, so repeated reports of the same level do not
// pile up.
TEST_F(UserEventTriggerTableTest, FieldStatistics) {
  const UserEventContext adventure;
  // Makes 9 the type of the puzzle ball. The condition has no id of its own, so this is what lets
  // the field {3, 9} pass where {3} does not. The file has to be there before the depot is
  // created.
  fs->files["Settings/Scenes/Game/game_balls.xml"] = "<Balls><Ball type='3'/><PuzzleBall type='9'/></Balls>";
  CreateChipsDepot();
  Run({
      {"chests of the running level on top of the completed levels'",
       "type='IF_PLAYER_CREATE_CHESTS' amount='5'",
       "",
       adventure,
       {UserEventRaiseLevelCompleted(UserTriggersChests(2, 0)), UserEventRaiseFieldStatistics(UserTriggersChests(2, 0)),
        UserEventRaiseFieldStatistics(UserTriggersChests(3, 0))},
       2,
       2},
      {"puzzle balls evaded",
       "type='IF_PLAYER_KILL_PUZZLE_BALLS' amount='2'",
       "",
       adventure,
       {UserEventRaiseFieldStatistics(UserTriggersChests(5, 1)),
        UserEventRaiseFieldStatistics(UserTriggersChests(0, 2))},
       1,
       0},
      {"single puzzle tiles during the level",
       "type='IF_GAME_PUZZLE_TILE_APPEAR'",
       "",
       adventure,
       {UserEventRaiseFieldStatistics(UserTriggersPuzzles(0, 0)),
        UserEventRaiseFieldStatistics(UserTriggersPuzzles(1, 1))},
       1,
       0},
      {"the puzzle ball on the field",
       "type='IF_GAME_PUZZLE_BALL_APPEAR'",
       "",
       adventure,
       {UserEventRaiseFieldStatistics(UserTriggersOnField({3})),
        UserEventRaiseFieldStatistics(UserTriggersOnField({3, 9}))},
       1,
       0},
      {"a prize ball on the field",
       "type='IF_GAME_PRIZE_BALL_APPEAR' id='7'",
       "",
       adventure,
       {UserEventRaiseFieldStatistics(UserTriggersOnField({3, 9})),
        UserEventRaiseFieldStatistics(UserTriggersOnField({7}))},
       1,
       0},
      {"the multi ball has no rule",
       "type='IF_GAME_MULTI_BALL_APPEAR' id='9'",
       "",
       adventure,
       {UserEventRaiseFieldStatistics(UserTriggersOnField({3, 9}))},
       -1,
       0},
      {"locks are a level start's business",
       "type='IF_GAME_LOCK_APPEAR'",
       "",
       adventure,
       {UserEventRaiseFieldStatistics(UserTriggersLocks(2, 2, 0))},
       -1,
       0},
  });
  // The chips depot is not a member of the fixture, so the test that creates it also takes it
  // down, once all the rows have run.
  DestroyChipsDepot();
}

// The ball condition compares its id with the chip kinds of the level, not with what lies on the
// field. Type 5 is among them and passes at the level start. Type 4 is not, and neither a level
// start nor a field report fires it.
TEST_F(UserEventTriggerTableTest, ChipsOfTheLevel) {
  CreateLevelDepot(XmlRoot("<Level><Field width='3' height='3'/></Level>"));
  // The kinds are written straight into the depot, since the level XML above gives just a field.
  // Both entries must exist before their types are set.
  GetLevelDepot()->_chip_kinds.resize(2);
  GetLevelDepot()->_chip_kinds[0].type = 3;
  GetLevelDepot()->_chip_kinds[1].type = 5;
  const UserEventContext adventure;
  Run({
      {"a chip of the level at its start",
       "type='IF_GAME_BALL_APPEAR' id='5'",
       "",
       adventure,
       {UserEventRaiseLevelStart()},
       0,
       0},
      {"a chip the level lacks",
       "type='IF_GAME_BALL_APPEAR' id='4'",
       "",
       adventure,
       {UserEventRaiseLevelStart(), UserEventRaiseFieldStatistics(LevelPlayStatistics())},
       -1,
       0},
  });
  // Paired with CreateLevelDepot() above. It comes after Run() because the rows' conditions look
  // into this depot.
  DestroyLevelDepot();
}

// Holds the three things that can break a row of good levels. With a limit of 60 s, times of 50,
// 61, 60 and 10 count 1, 0, 1, 2: exactly 60 still passes, and 61 starts the count again.
LevelPlayStatistics UserTriggersLevel(float time, int lives_lost, bool alert) {
  LevelPlayStatistics statistics;
  statistics.time = time;
  statistics.n_lives_loss = lives_lost;
  statistics.was_time_alert = alert;
  return statistics;
}

// The entries keep their default values, as the rows differ just in how many gains and uses there
// are. Both numbers must not be negative, because the cast would turn them into huge sizes.
LevelPlayStatistics UserTriggersBonuses(int gains, int uses) {
  LevelPlayStatistics statistics;
  statistics.bonus_gains.resize(static_cast<std::size_t>(gains));
  statistics.bonus_uses.resize(static_cast<std::size_t>(uses));
  return statistics;
}

// Covers levels completed, both added up and in a row. In the bonus row a level counts if no bonus
// was used though one was at hand: (1, 0) counts, (0, 0) does not, and (2, 1) breaks the row.
// After the next (1, 0), resource 12 is filled to 200, so the last (0, 0) has a bonus at hand and
// makes 2.
TEST_F(UserEventTriggerTableTest, LevelsCompleted) {
  const UserEventContext adventure;
  // Raised through the check itself. Once a hint is used, the next completed level does not count
  // and sets the row back to 0. The level start after it forgets the hint, so the last two levels
  // count 1 and 2.
  const UserEventStep hint_used =
      UserEventRaise([](CUserEventDepot& d) { d.CheckCondition(TRIGGER_HINT_USED, HintUsedPredicate()); });
  Run({
      {"levels",
       "type='IF_PLAYER_COMPLETE_LEVELS' amount='2'",
       "",
       adventure,
       {UserEventRaiseLevelCompleted(), UserEventRaiseLevelCompleted()},
       1,
       2},
      {"levels in time, in a row",
       "type='IF_PLAYER_COMPLETE_LEVELS_IN_TIME' time='60' amount='2'",
       "",
       adventure,
       {UserEventRaiseLevelCompleted(UserTriggersLevel(50, 0, false)),
        UserEventRaiseLevelCompleted(UserTriggersLevel(61, 0, false)),
        UserEventRaiseLevelCompleted(UserTriggersLevel(60, 0, false)),
        UserEventRaiseLevelCompleted(UserTriggersLevel(10, 0, false))},
       3,
       2},
      {"without a life lost",
       "type='IF_PLAYER_COMPLETE_LEVELS_WITHOUT_LIFE_LOSS' amount='2'",
       "",
       adventure,
       {UserEventRaiseLevelCompleted(UserTriggersLevel(0, 0, false)),
        UserEventRaiseLevelCompleted(UserTriggersLevel(0, 1, false)),
        UserEventRaiseLevelCompleted(UserTriggersLevel(0, 0, false))},
       -1,
       1},
      {"without a time alert",
       "type='IF_PLAYER_COMPLETE_LEVELS_WITHOUT_TIME_ALERT' amount='2'",
       "",
       adventure,
       {UserEventRaiseLevelCompleted(UserTriggersLevel(0, 0, true)),
        UserEventRaiseLevelCompleted(UserTriggersLevel(0, 0, false)),
        UserEventRaiseLevelCompleted(UserTriggersLevel(0, 0, false))},
       2,
       2},
      {"without a bonus used, one at hand",
       "type='IF_PLAYER_COMPLETE_LEVELS_WITHOUT_BONUS_USE' amount='2'",
       "",
       adventure,
       {UserEventRaiseLevelCompleted(UserTriggersBonuses(1, 0)),
        UserEventRaiseLevelCompleted(UserTriggersBonuses(0, 0)),
        UserEventRaiseLevelCompleted(UserTriggersBonuses(2, 1)),
        UserEventRaiseLevelCompleted(UserTriggersBonuses(1, 0)), UserEventAddResource(12, 200),
        UserEventRaiseLevelCompleted(UserTriggersBonuses(0, 0))},
       5,
       2},
      {"without a hint used",
       "type='IF_PLAYER_COMPLETE_LEVELS_WITHOUT_HINT_USE' amount='2'",
       "",
       adventure,
       {UserEventRaiseLevelCompleted(), hint_used, UserEventRaiseLevelCompleted(), UserEventRaiseLevelStart(),
        UserEventRaiseLevelCompleted(), UserEventRaiseLevelCompleted()},
       5,
       2},
      {"levels in the session",
       "type='IF_PLAYER_COMPLETE_LEVELS_IN_SESSION' amount='2'",
       "",
       adventure,
       {UserEventRaise([](CUserEventDepot& d) {
          // The session condition reads this number from the player's record, so the step sets it
          // before raising the trigger. That is also why the row expects a counter of 0 although
          // the event fires.
          GetUser()->_adv_session_completed_levels = 1;
          d.OnLevelCompleted(LevelPlayStatistics());
        }),
        UserEventRaise([](CUserEventDepot& d) {
          GetUser()->_adv_session_completed_levels = 2;
          d.OnLevelCompleted(LevelPlayStatistics());
        })},
       1,
       0},
      {"chests over levels",
       "type='IF_PLAYER_CREATE_CHESTS' amount='4'",
       "",
       adventure,
       {UserEventRaiseLevelCompleted(UserTriggersChests(3, 0)), UserEventRaiseLevelCompleted(UserTriggersChests(1, 0))},
       1,
       4},
      {"puzzle balls over levels",
       "type='IF_PLAYER_KILL_PUZZLE_BALLS' amount='4'",
       "",
       adventure,
       {UserEventRaiseLevelCompleted(UserTriggersChests(0, 3))},
       -1,
       3},
  });
}

// Bonuses are named by their resource number, from 10 on, so an id of 0 matches none of them. The
// last row shows that being ready is judged by the amount held: resource 13 at 199 does not count
// even though its trigger is raised, and it does at 200.
TEST_F(UserEventTriggerTableTest, BonusesReady) {
  const UserEventContext adventure;
  // The slot is captured by value because the step runs later, inside Run(), when this call has
  // long returned.
  auto ready = [](int slot) {
    return UserEventRaise(
        [slot](CUserEventDepot& d) { d.CheckCondition(TRIGGER_BONUS_READY, BonusReadyPredicate(slot)); });
  };
  Run({
      {"the first panel bonus is resource 10",
       "type='IF_GAME_BONUS_READY' id='10'",
       "",
       adventure,
       {ready(11), ready(10)},
       1,
       0},
      {"bonus number 0 is not a resource: never",
       "type='IF_GAME_BONUS_READY' id='0'",
       "",
       adventure,
       {ready(10), ready(11), ready(19)},
       -1,
       0},
      {"two bonuses full",
       "type='IF_PLAYER_GET_READY_BONUSES' amount='2'",
       "",
       adventure,
       {UserEventAddResource(10, 200), ready(10), UserEventAddResource(13, 199), ready(13), UserEventAddResource(13, 1),
        ready(13)},
       5,
       0},
  });
}

// Covers the triggers from outside the field. The upgrade row counts regular epochs only: the
// tower belongs to the final epoch and "unknown" to none, and an upgrade of 0 does not count
// either, so the mill's upgrades 1 and 2 make the 2.
TEST_F(UserEventTriggerTableTest, ShopAndCity) {
  const UserEventContext adventure;
  // One construction in a regular epoch and one in the final epoch, the least that lets the
  // upgrade row tell the two apart.
  fs->files[kEpochsFile] =
      "<Epochs><Epoch title='first'><Construction id='mill'/></Epoch>"
      "<FinalEpoch><Construction id='tower'/></FinalEpoch></Epochs>";
  CreateEpochsDepot(kEpochsFile);
  // The step keeps the bare pointer, not a copy of the text, so the name has to outlive Run().
  // String literals do.
  auto built = [](const char* name) {
    return UserEventRaise([name](CUserEventDepot& d) { d.OnConstructionBuilt(name); });
  };
  auto upgraded = [](const char* name, int upgrade) {
    return UserEventRaise([name, upgrade](CUserEventDepot& d) { d.OnConstructionUpgraded(name, upgrade); });
  };
  // Pairs a trigger kind with the predicate made for it. Every kind without a case of its own gets
  // the episode predicate, so add a case before using this with another trigger.
  auto plain = [](UserEventTrigger kind) {
    return UserEventRaise([kind](CUserEventDepot& d) {
      switch (kind) {
        case TRIGGER_SHOP_ENTER:
          d.CheckCondition(kind, ShopEnterPredicate());
          break;
        case TRIGGER_CONSTRUCTION_PUZZLE_ENTER:
          d.CheckCondition(kind, ConstructionPuzzleEnterPredicate());
          break;
        default:
          d.CheckCondition(kind, EpisodeCompletedPredicate());
          break;
      }
    });
  };
  auto solved = [](const char* name) {
    return UserEventRaise([name](CUserEventDepot& d) {
      // Done before the trigger is raised, as the condition goes by the plans in the record. The
      // record holds a set, so solving the mill twice leaves one entry, and the tower brings it to
      // 2 at step 2. The counter is not used.
      GetUser()->_solved_puzzles.insert(name);
      d.OnPlanSolved(name);
    });
  };
  Run({
      {"the shop entered",
       "type='IF_GAME_SHOP_ENTER'",
       "",
       adventure,
       {plain(TRIGGER_CONSTRUCTION_PUZZLE_ENTER), plain(TRIGGER_SHOP_ENTER)},
       1,
       0},
      {"a construction puzzle entered",
       "type='IF_GAME_CONSTRUCTION_PUZZLE_ENTER'",
       "",
       adventure,
       {plain(TRIGGER_SHOP_ENTER), plain(TRIGGER_CONSTRUCTION_PUZZLE_ENTER)},
       1,
       0},
      {"episodes",
       "type='IF_PLAYER_COMPLETE_EPISODES' amount='2'",
       "",
       adventure,
       {plain(TRIGGER_EPISODE_COMPLETED), plain(TRIGGER_EPISODE_COMPLETED)},
       1,
       2},
      {"two plans solved, whatever their names",
       "type='IF_PLAYER_SOLVE_PLAN' amount='2'",
       "",
       adventure,
       {solved("mill"), solved("mill"), solved("tower")},
       2,
       0},
      {"the mill built",
       "type='IF_PLAYER_BUILT_CONSTRUCTION' id='mill'",
       "",
       adventure,
       {built("tower"), built("mill")},
       1,
       0},
      {"constructions built",
       "type='IF_PLAYER_MAKE_BUILT_SERIE' amount='2'",
       "",
       adventure,
       {built("tower"), built("mill")},
       1,
       2},
      {"upgrades of a regular epoch's constructions",
       "type='IF_PLAYER_UPGRADE_CONSTRUCTION' amount='2'",
       "",
       adventure,
       {upgraded("tower", 2), upgraded("mill", 0), upgraded("unknown", 1), upgraded("mill", 1), upgraded("mill", 2)},
       4,
       2},
  });
  // Ends the epochs depot created above, after the last row that needs to tell regular and final
  // epochs apart.
  DestroyEpochsDepot();
}

// Covers short signals from the field. Without an amount the condition asks for 0, so the first
// hint, which sets the counter to 1, is already enough. An idle time of 4.9 s is too short for a
// limit of 5, and exactly 5 passes.
TEST_F(UserEventTriggerTableTest, FieldSignals) {
  const UserEventContext adventure;
  auto idle = [](float seconds) { return UserEventRaise([seconds](CUserEventDepot& d) { d.OnIdle(seconds); }); };
  auto prize = [](int type) { return UserEventRaise([type](CUserEventDepot& d) { d.OnPrizeBall(type); }); };
  const UserEventStep hint = UserEventRaise([](CUserEventDepot& d) { d.OnHintShown(); });
  const UserEventStep bonus = UserEventRaise([](CUserEventDepot& d) { d.OnBonusApplied(); });
  const UserEventStep danger =
      UserEventRaise([](CUserEventDepot& d) { d.CheckCondition(TRIGGER_TIME_DANGER, TimeDangerPredicate()); });
  const UserEventStep trophy =
      UserEventRaise([](CUserEventDepot& d) { d.CheckCondition(TRIGGER_TROPHY_ACQUIRED, TrophyAcquiredPredicate()); });
  // Serves as the step that must not fire: the time danger condition has to ignore this related
  // trigger and wait for its own.
  const UserEventStep level_time =
      UserEventRaise([](CUserEventDepot& d) { d.CheckCondition(TRIGGER_LEVEL_TIME, LevelTimePredicate()); });
  Run({
      {"the second move hint", "type='IF_GAME_SHOW_MOVE_HINT' amount='2'", "", adventure, {hint, hint}, 1, 2},
      {"the first move hint (amount 0)", "type='IF_GAME_SHOW_MOVE_HINT'", "", adventure, {hint}, 0, 1},
      {"two bonuses used", "type='IF_PLAYER_USE_BONUSES_IN_LEVEL' amount='2'", "", adventure, {bonus, bonus}, 1, 2},
      {"idle for 5 s", "type='IF_GAME_FIELD_IDLE' time='5'", "", adventure, {idle(4.9f), idle(0.0f), idle(5.0f)}, 2, 0},
      {"a prize ball of type 7",
       "type='IF_GAME_PRIZE_BALL_APPEAR_INSTANT' id='7'",
       "",
       adventure,
       {prize(6), prize(7)},
       1,
       0},
      {"the time danger", "type='IF_GAME_TIME_DANGER_START'", "", adventure, {level_time, danger}, 1, 0},
      {"two trophies", "type='IF_PLAYER_GET_TROPHIES' amount='2'", "", adventure, {trophy, trophy}, 1, 2},
  });
}

// The time is measured from the session timer on the fake loop clock and tested when a check is
// asked for. In the first row the checks at 0 and 29 minutes fail and the one at 30 passes, so the
// amount itself is enough.
TEST_F(UserEventTriggerTableTest, SessionTime) {
  const UserEventContext adventure;
  // Moves the clock without raising a trigger, so the event cannot fire until a check step
  // follows. One minute is 60000 ms.
  auto minutes = [](uint32_t n) {
    return UserEventRaise([n](CUserEventDepot&) { FakeClocks::loop_ms += n * 60000u; });
  };
  const UserEventStep check = UserEventRaise([](CUserEventDepot& d) { d.CheckSessionTime(); });
  // Restarts the timer as the fixture does for a new record. In the second row 40 minutes pass in
  // all, but just 20 of them after the restart, so the condition of 30 does not pass.
  const UserEventStep reload = UserEventRaise([](CUserEventDepot&) { GetUser()->_session_timer.Restart(0); });
  Run({
      {"30 minutes after the player's data was loaded",
       "type='IF_PLAYER_SESSION_TIME' amount='30'",
       "",
       adventure,
       {check, minutes(29), check, minutes(1), check},
       4,
       0},
      {"a new load starts the count again",
       "type='IF_PLAYER_SESSION_TIME' amount='30'",
       "",
       adventure,
       {minutes(20), reload, minutes(20), check},
       -1,
       0},
      {"amount 0 at once", "type='IF_PLAYER_SESSION_TIME'", "", adventure, {check}, 0, 0},
  });
}

// --- Beside the tables ---

TEST_F(UserEventTriggerTest, AClearPendingFlagNeverCallsThePredicate) {
  // The attributes leave out available_by_default, so the event exists but does not wait for its
  // trigger.
  Load(UserEventXml("e", "type='IF_GAME_SHOW_MOVE_HINT'", "", "mode='any'"));
  int calls = 0;
  // Returning false keeps the event from firing, so it goes on waiting and the number of calls
  // shows purely whether the depot got as far as testing it.
  auto counting = [&calls](UserEventData&) {
    ++calls;
    return false;
  };
  // Pending from the load, but nothing waits: the check clears the flag.
  EXPECT_TRUE(depot->IsPending(TRIGGER_MOVE_HINT_SHOWN));
  depot->CheckCondition(TRIGGER_MOVE_HINT_SHOWN, counting);
  EXPECT_EQ(0, calls);
  EXPECT_FALSE(depot->IsPending(TRIGGER_MOVE_HINT_SHOWN));
  // Made waiting behind the depot's back: the clear flag keeps it untested.
  depot->GetEvent("e").is_available = true;
  depot->CheckCondition(TRIGGER_MOVE_HINT_SHOWN, counting);
  EXPECT_EQ(0, calls);
  // Unlike the direct write above, this also sets the pending flag, so the next check reaches the
  // predicate. Code that makes an event available has to go through the depot for this reason.
  depot->SetEventAvailable("e", true);
  depot->CheckCondition(TRIGGER_MOVE_HINT_SHOWN, counting);
  EXPECT_EQ(1, calls);
  // The predicate said no, so the event still waits and the flag must stay set for the next
  // trigger.
  EXPECT_TRUE(depot->IsPending(TRIGGER_MOVE_HINT_SHOWN));
}

// Firing does not clear the flag by itself. The next check finds no waiting event, calls no
// predicate and clears the flag then, so a flag that is set means "may have waiting events", not
// "has".
TEST_F(UserEventTriggerTest, AFiredEventKeepsItsKindPendingUntilACheckFindsNoneWaiting) {
  Load(UserEventXml("e", "type='IF_GAME_SHOW_MOVE_HINT'"));
  depot->OnHintShown();
  EXPECT_TRUE(depot->GetEvent("e").is_acquired);
  int calls = 0;
  // This predicate would say yes on its first call, so testing the acquired event again would show
  // up in the count.
  depot->CheckCondition(TRIGGER_MOVE_HINT_SHOWN, [&calls](UserEventData&) { return ++calls > 0; });
  EXPECT_EQ(0, calls);
  EXPECT_FALSE(depot->IsPending(TRIGGER_MOVE_HINT_SHOWN));
}

// The hint fires "give", whose reward goes into the player's record. The record reports the gain
// back to the depot, and "has" fires before OnHintShown() returns. A check must therefore cope
// with another check starting inside it.
TEST_F(UserEventTriggerTest, AGivenResourceFiresAWaitingEventInTheSameCheck) {
  Enter({});
  Load(UserEventXml("give", "type='IF_GAME_SHOW_MOVE_HINT'",
                    "<Then type='THEN_PLAYER_ADD_RESOURCE' id='1' amount='100'/>") +
       UserEventXml("has", "type='IF_PLAYER_HAS_RESOURCE' id='1' amount='100'"));
  depot->OnHintShown();
  EXPECT_TRUE(depot->GetEvent("give").is_acquired);
  EXPECT_TRUE(depot->GetEvent("has").is_acquired);
  EXPECT_EQ(100, User().GetResource(1));
}

// The hint gives gold, gold fires "one", which gives silver, and silver is the second trophy that
// "two" needs. The trophy check thus runs again inside itself for the same kind. The counter of
// "two" stays at 2 although its own bronze raises the trigger a third time, so an event has to
// stop being tested before its rewards are given.
TEST_F(UserEventTriggerTest, ATrophyFiresFurtherTrophyEventsOfTheSameKindWhileItsCheckRuns) {
  Enter({});
  // Ends inside the open quote of the id. Each use adds the name, the closing quote and the end of
  // the element.
  const std::string trophy = "<Then type='THEN_PLAYER_ADD_TROPHY' id='";
  Load(UserEventXml("first", "type='IF_GAME_SHOW_MOVE_HINT'", trophy + "gold' coins='5'/>") +
       UserEventXml("one", "type='IF_PLAYER_GET_TROPHIES' amount='1'", trophy + "silver'/>") +
       UserEventXml("two", "type='IF_PLAYER_GET_TROPHIES' amount='2'", trophy + "bronze'/>"));
  depot->OnHintShown();
  for (const char* id : {"first", "one", "two"}) EXPECT_TRUE(depot->GetEvent(id).is_acquired) << id;
  EXPECT_EQ(2, depot->GetEvent("two").if_counter);
  // Has to come before the lookups below, because operator[] would add a missing trophy and so
  // hide that it was never given.
  ASSERT_EQ(3u, User()._trophies.size());
  EXPECT_EQ(kUserEventTestNow, User()._trophies["bronze"].time);
  EXPECT_EQ(0, User()._trophies["gold"].coins);  // the table holds the coins
}

// Compares five events on the same trigger that differ in lifespan, mode and availability. A reset
// for the adventure rearms events that last a game and clears the counter of the profile event
// whose mode is the adventure. The one that lasts a session stays acquired.
TEST_F(UserEventTriggerTest, ResetLifespanRearmsGameEventsAndClearsProfileCounters) {
  Enter({});
  Load(UserEventXml("game", "type='IF_GAME_SHOW_MOVE_HINT'", "",
                    "mode='any' lifespan='game' available_by_default='true'") +
       UserEventXml("later", "type='IF_GAME_SHOW_MOVE_HINT'", "", "mode='any' lifespan='game'") +
       UserEventXml("profile", "type='IF_GAME_SHOW_MOVE_HINT' amount='5'", "",
                    "mode='adventure' lifespan='profile' available_by_default='true'") +
       UserEventXml("blitz", "type='IF_GAME_SHOW_MOVE_HINT' amount='5'", "",
                    "mode='any' lifespan='profile' available_by_default='true'") +
       UserEventXml("session", "type='IF_GAME_SHOW_MOVE_HINT'", "",
                    "mode='any' lifespan='session' available_by_default='true'"));
  // Makes the event differ from its file, so that the reset below can show which of the two states
  // it goes back to.
  depot->SetEventAvailable("later", true);
  depot->OnHintShown();
  ASSERT_TRUE(depot->GetEvent("game").is_acquired);
  ASSERT_TRUE(depot->GetEvent("later").is_acquired);
  ASSERT_EQ(1, depot->GetEvent("profile").if_counter);

  depot->ResetLifespan(GAME_MODE_ADVENTURE);
  EXPECT_FALSE(depot->GetEvent("game").is_acquired);
  EXPECT_TRUE(depot->GetEvent("game").is_available);
  EXPECT_FALSE(depot->GetEvent("later").is_available);  // the file's availability again
  EXPECT_EQ(0, depot->GetEvent("profile").if_counter);
  EXPECT_EQ(1, depot->GetEvent("blitz").if_counter);  // mode any is not the adventure's own
  EXPECT_TRUE(depot->GetEvent("session").is_acquired);
  // Being marked as not acquired is not enough: the rearmed event must also be tested and fire a
  // second time.
  depot->OnHintShown();
  EXPECT_TRUE(depot->GetEvent("game").is_acquired);
}

// Checks that both ways of making an event wait again, restoring a saved state and rearming a
// hint, also set the pending flag. The flag is cleared on purpose before each, because a flag left
// over from the first firing would hide a missing one.
TEST_F(UserEventTriggerTest, RestoredAndRearmedEventsAreTestedAgain) {
  Enter({});
  Load(UserEventXml("e", "type='IF_GAME_SHOW_MOVE_HINT'", "<Then type='THEN_SHOW_TUTORIAL' id='HINT_ARROW'/>",
                    "mode='any' lifespan='game' available_by_default='true'"));
  std::vector<UserEventStateData> states;
  // Taken before the event fires, so the saved state says "not acquired". The event has mode any
  // and is still saved for the adventure.
  depot->SaveGameStates(GAME_MODE_ADVENTURE, states);
  ASSERT_EQ(1u, states.size());
  depot->OnHintShown();
  ASSERT_TRUE(depot->GetEvent("e").is_acquired);
  // The event is acquired, so the check finds none waiting and clears the flag without calling the
  // predicate.
  depot->CheckCondition(TRIGGER_MOVE_HINT_SHOWN, [](UserEventData&) { return false; });
  ASSERT_FALSE(depot->IsPending(TRIGGER_MOVE_HINT_SHOWN));

  // Must set the pending flag along with the state. Otherwise the next hint would stop at the
  // clear flag and the event would look armed but never fire.
  depot->RestoreGameStates(states);
  EXPECT_FALSE(depot->GetEvent("e").is_acquired);
  depot->OnHintShown();
  EXPECT_TRUE(depot->GetEvent("e").is_acquired);
  // Each firing takes a hint slot of its own, and restoring the event does not give the first one
  // back. The count therefore goes to 2 here and to 3 after the rearmed event fires.
  EXPECT_EQ(2u, depot->GetHintSlotCount());

  depot->CheckCondition(TRIGGER_MOVE_HINT_SHOWN, [](UserEventData&) { return false; });
  ASSERT_FALSE(depot->IsPending(TRIGGER_MOVE_HINT_SHOWN));
  // Slot 1 is one of the two taken so far. Rearming it makes its event wait again, which the flag
  // shows at once.
  depot->RearmHint(1);
  EXPECT_TRUE(depot->IsPending(TRIGGER_MOVE_HINT_SHOWN));
  depot->OnHintShown();
  EXPECT_EQ(3u, depot->GetHintSlotCount());
}

// Each field kind, raised through the field's accessor and straight through the check.
struct UserTriggerDoorRow {
  const char* condition;
  std::function<void(IFieldUserEvents&)> through_field;
  // Must carry the same data as through_field, since the test compares what the two of them fire.
  std::function<void(CUserEventDepot&)> direct;
};

// Each row loads the events twice, once for the field's accessor and once for the direct check,
// and compares which events were acquired. The result is a string with one digit per row, so
// "010000" means that only the second row's event fired. The row's own digit must be 1, or two
// runs that fire nothing would count as equal.
TEST_F(UserEventTriggerTest, TheFieldsDoorFiresWhatTheCheckFiresAndNothingOnceUnplugged) {
  Enter({});
  const MoveStatData swap = UserEventMoveReport(MoveStatData::KIND_MOVE, 4);
  const LevelPlayStatistics on_field = UserTriggersOnField({7});
  const std::vector<UserTriggerDoorRow> rows = {
      {"type='IF_GAME_SHOW_MOVE_HINT'", [](IFieldUserEvents& f) { f.OnHintShown(); },
       [](CUserEventDepot& d) { d.CheckCondition(TRIGGER_MOVE_HINT_SHOWN, MoveHintShownPredicate()); }},
      {"type='IF_PLAYER_MAKE_MATCH' length='4'", [swap](IFieldUserEvents& f) { f.OnMove(swap); },
       [swap](CUserEventDepot& d) { d.CheckCondition(TRIGGER_MATCH, MatchPredicate(swap)); }},
      {"type='IF_GAME_PRIZE_BALL_APPEAR' id='7'", [on_field](IFieldUserEvents& f) { f.OnFieldStatistics(on_field); },
       [on_field](CUserEventDepot& d) {
         d.CheckCondition(TRIGGER_FIELD_STATISTICS, FieldStatisticsPredicate(on_field));
       }},
      {"type='IF_PLAYER_USE_BONUSES_IN_LEVEL'", [](IFieldUserEvents& f) { f.OnBonusApplied(); },
       [](CUserEventDepot& d) { d.CheckCondition(TRIGGER_BONUS_USED, BonusUsedPredicate()); }},
      {"type='IF_GAME_FIELD_IDLE' time='3'", [](IFieldUserEvents& f) { f.OnIdle(3.0f); },
       [](CUserEventDepot& d) { d.CheckCondition(TRIGGER_FIELD_IDLE, FieldIdlePredicate(3.0f)); }},
      {"type='IF_GAME_PRIZE_BALL_APPEAR_INSTANT' id='7'", [](IFieldUserEvents& f) { f.OnPrizeBall(7); },
       [](CUserEventDepot& d) { d.CheckCondition(TRIGGER_PRIZE_BALL_INSTANT, PrizeBallPredicate(7)); }},
  };
  // Each row's event, and one of every other row's condition that must stay untouched.
  std::string events;
  for (std::size_t i = 0; i < rows.size(); ++i) events += UserEventXml("e" + std::to_string(i), rows[i].condition);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].condition);
    // Looks the depot up at every call instead of keeping a reference, because Load() replaces it
    // between the two uses.
    auto fired = [this, &rows]() {
      std::string out;
      for (std::size_t j = 0; j < rows.size(); ++j)
        out += depot->GetEvent("e" + std::to_string(j)).is_acquired ? "1" : "0";
      return out;
    };
    Load(events);
    // PlugIn() in Load() makes the new depot the one the field finds. This has to hold before the
    // next line dereferences the accessor.
    ASSERT_EQ(depot.get(), GetFieldUserEvents());
    rows[i].through_field(*GetFieldUserEvents());
    const std::string through_field = fired();
    // A new depot, since the event fired through the field is acquired and would not show whether
    // the direct check fires it.
    Load(events);
    rows[i].direct(*depot);
    EXPECT_EQ(fired(), through_field);
    EXPECT_EQ('1', through_field[i]);
  }
  // Destroying the depot unplugs it, so both accessors return null rather than a pointer to a dead
  // object. Callers have to test for that.
  depot.reset();
  EXPECT_EQ(nullptr, GetFieldUserEvents());
  EXPECT_EQ(nullptr, GetPlayerUserEvents());
  User().AddResource(1, 10);  // tells nobody, and does not crash
}

// Gains and purchases are reported by the record itself, while the completed level and the session
// time are raised on the interface directly. The last two conditions name no amount, so one
// completed level and a session of no length are enough.
TEST_F(UserEventTriggerTest, ThePlayersRecordRaisesItsTriggersThroughItsDoor) {
  Enter({});
  Load(UserEventXml("gain", "type='IF_PLAYER_GET_RESOURCE' id='2' amount='5'") +
       UserEventXml("built", "type='IF_PLAYER_BUILT_CONSTRUCTION' id='mill'") +
       UserEventXml("done", "type='IF_PLAYER_COMPLETE_LEVELS'") +
       UserEventXml("session", "type='IF_PLAYER_SESSION_TIME'"));
  IPlayerUserEvents* door = GetPlayerUserEvents();
  // The cast makes the comparison about the same interface of the depot, as a base part of an
  // object need not share the address of the whole.
  ASSERT_EQ(static_cast<IPlayerUserEvents*>(depot.get()), door);
  User().AddResource(2, 5);
  EXPECT_TRUE(depot->GetEvent("gain").is_acquired);
  User().BuyConstruction("mill");
  EXPECT_TRUE(depot->GetEvent("built").is_acquired);
  door->OnLevelCompleted(LevelPlayStatistics());
  EXPECT_TRUE(depot->GetEvent("done").is_acquired);
  door->CheckSessionTime();
  EXPECT_TRUE(depot->GetEvent("session").is_acquired);
}

}  // namespace
}  // namespace zant::test
