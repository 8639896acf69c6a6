/*
 * Decides whether a report from the game meets an event's condition. The predicates switch on the
 * condition's type, update the progress kept in the event itself (if_counter, if_times,
 * if_condition) where the type needs it, and answer whether the goal is reached. The helpers at
 * the top hold the counting, series, time window and field rules that several predicates share.
 * Level start clears the per-level progress, so it has to run before the other reports of that
 * level. Because progress is written during the check, running a counting predicate twice for one
 * report counts it twice.
 */
#include "user/user_event_predicates.h"

#include <climits>
#include <cstdint>

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/level_play_statistics.h"
#include "scenes/shop/epochs_depot.h"
#include "user/user.h"
#include "user/user_event_data.h"

namespace {

// Counters grow by outside amounts (resource gains, chests): they stop at the top rather
// than wrap into a negative count that would never pass again.
void PredicatesAddToCounter(UserEventData& event, int add) {
  // The sum is made in 64 bits because the int addition could overflow before it is compared:
  // 2147483000 + 1000 gives 2147484000, which is stored as INT_MAX.
  const int64_t sum = static_cast<int64_t>(event.if_counter) + add;
  event.if_counter = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// Adds first and compares afterwards, so the report that reaches the amount already passes: for an
// amount of 3 the answers are false, false, true. The counter isn't reset here, so later reports
// also answer true. With add at 0 it only compares.
bool PredicatesCount(UserEventData& event, int add = 1) {
  PredicatesAddToCounter(event, add);
  return event.if_counter >= event.condition.amount;
}

// A series: one more when the report qualifies, back to 0 when it does not.
bool PredicatesSeries(UserEventData& event, bool qualifies) {
  // For an amount of 3, the reports yes, yes, no, yes leave the counter at 1, 2, 0, 1, and none of
  // them passes.
  event.if_counter = qualifies ? event.if_counter : 0;
  if (qualifies) PredicatesAddToCounter(event, 1);
  return event.if_counter >= event.condition.amount;
}

// The stamps of qualifying reports within the condition's window (seconds) before now.
bool PredicatesInTime(UserEventData& event, float now) {
  // Stamps are appended in the order of the reports, and dropping stops at the first one still
  // inside the window, which relies on times that don't go backwards. With a window of 10 and
  // stamps 1, 5 and 12, the stamp 1 is dropped (11 > 10) and 5 stays (7), so an amount of 2
  // passes. A stamp exactly as old as the window is kept.
  std::vector<float>& times = event.if_times;
  times.push_back(now);
  const float window = static_cast<float>(event.condition.time);
  std::size_t drop = 0;
  while (drop < times.size() && now - times[drop] > window) ++drop;
  times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(drop));
  return static_cast<int>(times.size()) >= event.condition.amount;
}

// The rules that a level's first statistics and the running ones share.
bool PredicatesFieldAppears(const UserEventData& event, const LevelPlayStatistics& statistics) {
  const PuzzleStatistics& puzzles = statistics.puzzle_statistics;
  const LockStatistics& locks = statistics.lock_statistics;
  // What is left is the total minus the broken part, once for cells and once for layers; comparing
  // the two tells single from double tiles without looking at the field.
  const int puzzle_cells_left = puzzles.n_puzzle_cells - puzzles.n_puzzle_cells_broke;
  const int puzzle_layers_left = puzzles.n_puzzles - puzzles.n_puzzles_broke;
  const int locked_chips_left = locks.n_locked_chips - locks.n_locked_chips_broke;
  const int lock_layers_left = locks.n_locks - locks.n_locks_broke;
  const int freezes_left = locks.n_freezes - locks.n_freezes_broke;
  switch (event.condition.type) {
    case IF_GAME_PUZZLE_TILE_APPEAR:
      // With one or two layers a cell, fewer than twice as many layers as cells means that at
      // least one single tile is left. For 5 cells, 8 layers pass (8 < 10) and 10 layers, all
      // doubles, do not.
      return puzzle_cells_left > 0 && puzzle_layers_left < 2 * puzzle_cells_left;
    case IF_GAME_DOUBLE_PUZZLE_TILE_APPEAR:
      // More layers than cells means at least one double tile. 5 cells with 8 layers satisfy both
      // this rule and the single one, since the two kinds can be mixed.
      return puzzle_cells_left > 0 && puzzle_layers_left > puzzle_cells_left;
    case IF_GAME_BALL_APPEAR: {
      const CLevelDepot* level = GetLevelDepot();
      if (!level) return false;
      for (const ChipDesc& chip : level->_chip_kinds) {
        if (chip.type == event.condition.id) return true;
      }
      return false;
    }
    case IF_GAME_LOCK_APPEAR:
      // The same arithmetic as for puzzle tiles, with chips in place of cells: 3 locked chips with
      // 6 layers are all double, so only the double rule passes.
      return locked_chips_left > 0 && lock_layers_left < 2 * locked_chips_left;
    case IF_GAME_DOUBLE_LOCK_APPEAR:
      return locked_chips_left > 0 && lock_layers_left > locked_chips_left;
    case IF_GAME_FREEZE_APPEAR:
      return freezes_left > 0;
    default:
      return false;
  }
}

bool PredicatesAnyBonusFull(const CUser& user) {
  for (int bonus = 0; bonus < CUser::kBonusCount; ++bonus) {
    if (user.IsBonusFull(bonus)) return true;
  }
  return false;
}

}  // namespace

// Mostly a reset: the types that keep per-level progress are cleared and answer false, so a level
// start can't fire them. Only the field types are really tested here, against the fresh level's
// statistics.
bool LevelStartPredicate::operator()(UserEventData& event) const {
  switch (event.condition.type) {
    case IF_PLAYER_MAKE_MATCH_SERIES:
    case IF_PLAYER_MAKE_COMBO_SERIES:
    case IF_PLAYER_MAKE_EFFECTIVE_MOVES_SERIES:
    case IF_PLAYER_MAKE_AUTOMATCH_CHAIN:
    case IF_PLAYER_MAKE_MATCH_IN_LEVEL:
    case IF_PLAYER_MAKE_COMBO_IN_LEVEL:
    case IF_PLAYER_GET_RESOURCE_IN_LEVEL:
    case IF_PLAYER_GET_SCORE_IN_LEVEL:
    case IF_PLAYER_MAKE_BUILT_SERIE:
    case IF_PLAYER_USE_BONUSES_IN_LEVEL:
      // Counters of types outside this list, such as completed levels or resources gained in
      // total, run on from level to level.
      event.if_counter = 0;
      return false;
    case IF_PLAYER_MAKE_MATCH_IN_TIME:
    case IF_PLAYER_MAKE_COMBO_IN_TIME:
    case IF_PLAYER_MAKE_EFFECTIVE_MOVES_IN_TIME:
      // Stamps of the previous level would otherwise still count towards the window of the new
      // one.
      event.if_times.clear();
      return false;
    case IF_PLAYER_COMPLETE_LEVELS_WITHOUT_HINT_USE:
      // Only the hint mark is cleared, not the counter: the series of levels goes on, and the new
      // level is judged by its own hints.
      event.if_condition = false;
      return false;
    case IF_GAME_PUZZLE_TILE_APPEAR:
    case IF_GAME_DOUBLE_PUZZLE_TILE_APPEAR:
    case IF_GAME_BALL_APPEAR:
    case IF_GAME_LOCK_APPEAR:
    case IF_GAME_DOUBLE_LOCK_APPEAR:
    case IF_GAME_FREEZE_APPEAR:
      return PredicatesFieldAppears(event, statistics);
    default:
      return false;
  }
}

bool MoveHintShownPredicate::operator()(UserEventData& event) const {
  // The type is tested first so that the counter of another type is never touched; the other
  // one-line counting predicates below rely on the same order.
  return event.condition.type == IF_GAME_SHOW_MOVE_HINT && PredicatesCount(event);
}

bool MatchPredicate::operator()(UserEventData& event) const {
  const UserEventCondition& condition = event.condition;
  // The longest line of the condition's chip category (1 to 3), or of any chip.
  const int category = condition.id >= 1 && condition.id <= 3 ? condition.id : 0;
  // Category 2 reads element 1 of the array. An id outside 1 to 3 has become 0 above, so it takes
  // the longest line of any chip and can't index past the array.
  const int best = category == 0 ? move.max_length : move.max_length_by_resource[category - 1];
  const bool swap = move.kind == MoveStatData::KIND_MOVE;
  switch (condition.type) {
    case IF_PLAYER_MAKE_MATCH:
      // Judged on this one swap alone; nothing is counted.
      return swap && best >= condition.length;
    case IF_PLAYER_MAKE_COMBO:
      return swap && move.n_combo_lines >= condition.length;
    case IF_PLAYER_MAKE_MATCH_SERIES:
      // Swaps taken back and cascades neither count nor break the series.
      if (!swap) return event.if_counter >= condition.amount;
      return PredicatesSeries(event, best >= condition.length);
    case IF_PLAYER_MAKE_EFFECTIVE_MOVES_SERIES:
      // A report that isn't a swap leaves the counter alone and repeats the standing result.
      if (!swap) return event.if_counter >= condition.amount;
      return PredicatesSeries(event, move.n_puzzles_broken > 0);
    case IF_PLAYER_MAKE_MATCH_IN_TIME:
      // The stamp is taken last in the chain, so only a qualifying swap enters the window.
      return swap && move.max_length >= condition.length && PredicatesInTime(event, move.time);
    case IF_PLAYER_MAKE_COMBO_IN_TIME:
      return swap && move.n_combo_lines >= condition.length && PredicatesInTime(event, move.time);
    case IF_PLAYER_MAKE_EFFECTIVE_MOVES_IN_TIME:
      return swap && move.n_puzzles_broken > 0 && PredicatesInTime(event, move.time);
    case IF_PLAYER_MAKE_AUTOMATCH_CHAIN:
      // The cascade's own number is compared with the amount, so no counter is needed: an amount
      // of 3 passes at cascade 3 or higher.
      return move.kind == MoveStatData::KIND_CASCADE && move.cascade >= condition.amount;
    case IF_PLAYER_MAKE_MATCH_IN_LEVEL:
      // The test for matches matters when the condition gives no length: the length is then 0, and
      // a swap without a match would count as well.
      return swap && move.n_matches > 0 && move.max_length >= condition.length && PredicatesCount(event);
    case IF_PLAYER_MAKE_COMBO_IN_LEVEL:
      return swap && move.n_combo_lines > 0 && move.n_combo_lines >= condition.length && PredicatesCount(event);
    default:
      return false;
  }
}

bool ResourceGainedPredicate::operator()(UserEventData& event) const {
  const CUser* user = GetUser();
  // Without a user nothing is counted, not even for the types that only need the slot and the
  // gain.
  if (!user) return false;
  const UserEventCondition& condition = event.condition;
  const bool playing = user->IsPlayingLevel();
  switch (condition.type) {
    case IF_PLAYER_GET_RESOURCE_IN_LEVEL:
      // A gain in another slot or outside a level adds 0, yet the comparison still runs, so a
      // counter that has already reached its amount answers true.
      return PredicatesCount(event, playing && slot == condition.id ? gain : 0);
    case IF_PLAYER_GET_RESOURCE:
      return PredicatesCount(event, slot == condition.id ? gain : 0);
    case IF_PLAYER_HAS_RESOURCE:
      // Looks at what the user holds at this moment, not at a sum of gains, so resources spent
      // earlier don't count towards it.
      return slot == condition.id && user->GetResource(slot) >= condition.amount;
    case IF_PLAYER_GET_SCORE_IN_LEVEL:
      return PredicatesCount(event, playing && slot == CUser::RESOURCE_SCORE ? gain : 0);
    case IF_PLAYER_GET_SCORE:
      return PredicatesCount(event, slot == CUser::RESOURCE_SCORE ? gain : 0);
    default:
      return false;
  }
}

bool FieldStatisticsPredicate::operator()(UserEventData& event) const {
  const UserEventCondition& condition = event.condition;
  const LockStatistics& locks = statistics.lock_statistics;
  switch (condition.type) {
    case IF_PLAYER_CREATE_CHESTS:
      // The counter holds finished levels, and this level's running total is added only for the
      // comparison: 7 from before and 2 so far pass an amount of 9. Storing the sum here would
      // count the same chests again at each report; LevelCompletedPredicate adds them once.
      return static_cast<int64_t>(event.if_counter) + locks.n_chests_got >= condition.amount;
    case IF_PLAYER_KILL_PUZZLE_BALLS:
      return static_cast<int64_t>(event.if_counter) + locks.n_puzzle_chips_evaded >= condition.amount;
    case IF_GAME_PUZZLE_TILE_APPEAR:
    case IF_GAME_DOUBLE_PUZZLE_TILE_APPEAR:
    case IF_GAME_BALL_APPEAR:
      // Lock and freeze types are not among these cases, so of the field rules they are tested at
      // level start only.
      return PredicatesFieldAppears(event, statistics);
    case IF_GAME_PUZZLE_BALL_APPEAR: {
      const CChipsDepot* chips = GetChipsDepot();
      return chips && locks.now_chip_types.count(chips->GetPuzzleBallType()) != 0;
    }
    case IF_GAME_PRIZE_BALL_APPEAR:
      // The condition's id is looked up among the chip types now on the field.
      return locks.now_chip_types.count(condition.id) != 0;
    default:
      return false;
  }
}

bool LevelTimePredicate::operator()(UserEventData&) const { return false; }

bool TimeDangerPredicate::operator()(UserEventData& event) const {
  return event.condition.type == IF_GAME_TIME_DANGER_START;
}

bool BonusReadyPredicate::operator()(UserEventData& event) const {
  const UserEventCondition& condition = event.condition;
  switch (condition.type) {
    case IF_PLAYER_GET_READY_BONUSES: {
      const CUser* user = GetUser();
      if (!user) return false;
      int full = 0;
      // Full bonuses are counted afresh at each report, so one that has been used since no longer
      // helps to reach the amount.
      for (int bonus = 0; bonus < CUser::kBonusCount; ++bonus) full += user->IsBonusFull(bonus) ? 1 : 0;
      return full >= condition.amount;
    }
    case IF_GAME_BONUS_READY:
      // The condition's id is a resource slot here, not a bonus number counted from 0.
      return slot == condition.id;
    default:
      return false;
  }
}

bool LevelCompletedPredicate::operator()(UserEventData& event) const {
  const UserEventCondition& condition = event.condition;
  const LockStatistics& locks = statistics.lock_statistics;
  switch (condition.type) {
    case IF_PLAYER_COMPLETE_LEVELS:
      return PredicatesCount(event);
    case IF_PLAYER_COMPLETE_LEVELS_IN_TIME:
      // A level finished exactly at the limit still qualifies; a slower one sets the series back
      // to 0.
      return PredicatesSeries(event, statistics.time <= static_cast<float>(condition.time));
    case IF_PLAYER_COMPLETE_LEVELS_WITHOUT_LIFE_LOSS:
      return PredicatesSeries(event, statistics.n_lives_loss == 0);
    case IF_PLAYER_COMPLETE_LEVELS_WITHOUT_BONUS_USE: {
      const CUser* user = GetUser();
      // Leaving bonuses unused counts only if there was one to use: gained during the level, or
      // full at its end. A level with neither breaks the series just as using a bonus does.
      const bool at_hand = !statistics.bonus_gains.empty() || (user && PredicatesAnyBonusFull(*user));
      return PredicatesSeries(event, at_hand && statistics.bonus_uses.empty());
    }
    case IF_PLAYER_COMPLETE_LEVELS_WITHOUT_TIME_ALERT:
      return PredicatesSeries(event, !statistics.was_time_alert);
    case IF_PLAYER_COMPLETE_LEVELS_IN_SESSION: {
      const CUser* user = GetUser();
      // The tally is kept by the user, so the event's own counter stays unused.
      return user && user->_adv_session_completed_levels >= condition.amount;
    }
    case IF_PLAYER_COMPLETE_LEVELS_WITHOUT_HINT_USE:
      // The mark is set by HintUsedPredicate and cleared at the next level start, so it must still
      // stand when the level is completed.
      return PredicatesSeries(event, !event.if_condition);
    case IF_PLAYER_CREATE_CHESTS:
      // Moves the level's total into the lasting counter, which FieldStatisticsPredicate only
      // read. This has to happen once a level, or the same chests are counted again.
      return PredicatesCount(event, locks.n_chests_got);
    case IF_PLAYER_KILL_PUZZLE_BALLS:
      return PredicatesCount(event, locks.n_puzzle_chips_evaded);
    default:
      return false;
  }
}

bool ShopEnterPredicate::operator()(UserEventData& event) const { return event.condition.type == IF_GAME_SHOP_ENTER; }

bool ConstructionPuzzleEnterPredicate::operator()(UserEventData& event) const {
  return event.condition.type == IF_GAME_CONSTRUCTION_PUZZLE_ENTER;
}

bool PlanSolvedPredicate::operator()(UserEventData& event) const {
  if (event.condition.type != IF_PLAYER_SOLVE_PLAN) return false;
  const CUser* user = GetUser();
  // The size is cast to a signed type so that the comparison with the int amount is signed on both
  // sides.
  return user && static_cast<int64_t>(user->_solved_puzzles.size()) >= event.condition.amount;
}

bool ConstructionBuiltPredicate::operator()(UserEventData& event) const {
  switch (event.condition.type) {
    case IF_PLAYER_BUILT_CONSTRUCTION:
      // One purchase of the named construction is enough; the amount plays no part.
      return name == event.condition.text_id;
    case IF_PLAYER_MAKE_BUILT_SERIE:
      // Level start sets this counter to 0, so only purchases made since the last level start add
      // up.
      return PredicatesCount(event);
    default:
      return false;
  }
}

bool ConstructionUpgradedPredicate::operator()(UserEventData& event) const {
  if (event.condition.type != IF_PLAYER_UPGRADE_CONSTRUCTION) return false;
  const CEpochsDepot* epochs = GetEpochsDepot();
  // Only the regular epochs' constructions count, not the tourney's, blitz's or final ones.
  const bool counts = epochs && epochs->GetConstructionGroup(name) == 1 && upgrade > 0;
  // An upgrade that doesn't count adds 0 and leaves the progress as it was, rather than breaking
  // it.
  return PredicatesCount(event, counts ? 1 : 0);
}

bool EpisodeCompletedPredicate::operator()(UserEventData& event) const {
  return event.condition.type == IF_PLAYER_COMPLETE_EPISODES && PredicatesCount(event);
}

bool SessionTimePredicate::operator()(UserEventData& event) const {
  if (event.condition.type != IF_PLAYER_SESSION_TIME) return false;
  const CUser* user = GetUser();
  if (!user) return false;
  // Whole seconds are compared with an amount given in minutes: 30 needs 1800 seconds, and 1799.9
  // is cut to 1799 and fails. The product is made in 64 bits so that a large amount can't
  // overflow.
  const int64_t seconds = user->_session_timer.GetElapsed() / 1000;
  return seconds >= static_cast<int64_t>(event.condition.amount) * 60;
}

bool HintUsedPredicate::operator()(UserEventData& event) const {
  // Breaks the no-hint series: the next completed level starts it again.
  if (event.condition.type == IF_PLAYER_COMPLETE_LEVELS_WITHOUT_HINT_USE) event.if_condition = true;
  // Asking for a hint never fulfils a condition by itself; the counter falls to 0 only when the
  // level is completed with the mark set.
  return false;
}

bool TrophyAcquiredPredicate::operator()(UserEventData& event) const {
  return event.condition.type == IF_PLAYER_GET_TROPHIES && PredicatesCount(event);
}

bool BonusUsedPredicate::operator()(UserEventData& event) const {
  // Counts bonuses within one level, since level start clears this counter.
  return event.condition.type == IF_PLAYER_USE_BONUSES_IN_LEVEL && PredicatesCount(event);
}

bool FieldIdlePredicate::operator()(UserEventData& event) const {
  // The report carries the whole rest time, so nothing is summed up here; a restart report of 0
  // falls short of any positive time.
  return event.condition.type == IF_GAME_FIELD_IDLE && seconds >= static_cast<float>(event.condition.time);
}

bool PrizeBallPredicate::operator()(UserEventData& event) const {
  // Compares the chip that has just arrived, unlike IF_GAME_PRIZE_BALL_APPEAR, which searches the
  // chip types in the field's statistics.
  return event.condition.type == IF_GAME_PRIZE_BALL_APPEAR_INSTANT && chip_type == event.condition.id;
}
