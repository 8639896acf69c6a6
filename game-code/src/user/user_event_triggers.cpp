/*
 * Feeds what happens in the game to the conditions of the user events. Each handler wraps its data
 * in a predicate and hands it to CheckCondition with the matching trigger kind, so the decision
 * whether a condition is met lies in the predicates. ResetLifespan works the other way and takes
 * event states back when a mode starts over.
 */
#include "scenes/game/gamefield/move_stat_data.h"
#include "scenes/game/level_play_statistics.h"
#include "user/IPlayerRecord.h"
#include "user/user_event_depot.h"
#include "user/user_event_predicates.h"

GameMode GetCurGameMode() { return CurrentGameMode(); }

// Answers -1 without a player record. The blitz difficulty is passed in whatever mode the record
// is in.
int GetCurLevel() {
  const IPlayerRecord* record = GetPlayerRecord();
  return record ? record->GetLevel(record->GetGameMode(), CurrentBlitzDifficulty()) : -1;
}

void CUserEventDepot::CheckSessionTime() { CheckCondition(TRIGGER_SESSION_TIME, SessionTimePredicate()); }

void CUserEventDepot::OnPlanSolved(const std::string& name) {
  CheckCondition(TRIGGER_PLAN_SOLVED, PlanSolvedPredicate(name));
}

void CUserEventDepot::OnHintShown() { CheckCondition(TRIGGER_MOVE_HINT_SHOWN, MoveHintShownPredicate()); }

void CUserEventDepot::OnMove(const MoveStatData& move) { CheckCondition(TRIGGER_MATCH, MatchPredicate(move)); }

void CUserEventDepot::OnFieldStatistics(const LevelPlayStatistics& statistics) {
  CheckCondition(TRIGGER_FIELD_STATISTICS, FieldStatisticsPredicate(statistics));
}

void CUserEventDepot::OnBonusApplied() { CheckCondition(TRIGGER_BONUS_USED, BonusUsedPredicate()); }

void CUserEventDepot::OnIdle(float seconds) { CheckCondition(TRIGGER_FIELD_IDLE, FieldIdlePredicate(seconds)); }

void CUserEventDepot::OnPrizeBall(int chip_type) {
  CheckCondition(TRIGGER_PRIZE_BALL_INSTANT, PrizeBallPredicate(chip_type));
}

void CUserEventDepot::OnResourceGained(int slot, int gain) {
  // Spending and empty changes stop here, so the predicate sees positive gains only.
  if (gain <= 0) return;
  CheckCondition(TRIGGER_RESOURCE_GAINED, ResourceGainedPredicate(slot, gain));
}

void CUserEventDepot::OnLevelCompleted(const LevelPlayStatistics& statistics) {
  CheckCondition(TRIGGER_LEVEL_COMPLETED, LevelCompletedPredicate(statistics));
}

void CUserEventDepot::OnConstructionBuilt(const std::string& name) {
  CheckCondition(TRIGGER_CONSTRUCTION_BUILT, ConstructionBuiltPredicate(name));
}

void CUserEventDepot::OnConstructionUpgraded(const std::string& name, int upgrade) {
  CheckCondition(TRIGGER_CONSTRUCTION_UPGRADED, ConstructionUpgradedPredicate(name, upgrade));
}

void CUserEventDepot::ResetLifespan(GameMode mode) {
  for (std::size_t i = 0; i < _events.size(); ++i) {
    UserEventData& event = _events[i];
    // A game-lifespan event is replaced whole by its default at the same index, so both lists must
    // keep the same order and length. Events for any mode are included here, but not in the
    // profile branch, where an unacquired event loses just its counting progress and keeps its
    // availability.
    if (event.lifespan == LIFESPAN_GAME && (event.mode == mode || event.mode == GAME_MODE_ANY)) {
      event = _default_events[i];
    } else if (event.lifespan == LIFESPAN_PROFILE && event.mode == mode && !event.is_acquired) {
      event.if_counter = 0;
      event.if_condition = false;
      event.if_times.clear();
    }
  }
  RefreshPending();
}
