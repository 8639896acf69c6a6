#include "scenes/game/gamefield/move_stat_data.h"
#include "scenes/game/level_play_statistics.h"
#include "user/IPlayerRecord.h"
#include "user/user_event_depot.h"

GameMode GetCurGameMode() { return CurrentGameMode(); }

int GetCurLevel() {
  const IPlayerRecord* record = GetPlayerRecord();
  return record ? record->GetLevel(record->GetGameMode(), CurrentBlitzDifficulty()) : -1;
}

void CUserEventDepot::CheckSessionTime() {}
void CUserEventDepot::OnPlanSolved(const std::string&) {}
void CUserEventDepot::OnHintShown() {}
void CUserEventDepot::OnMove(const MoveStatData&) {}
void CUserEventDepot::OnFieldStatistics(const LevelPlayStatistics&) {}
void CUserEventDepot::OnBonusApplied() {}
void CUserEventDepot::OnIdle(float) {}
void CUserEventDepot::OnPrizeBall(int) {}
void CUserEventDepot::OnResourceGained(int, int) {}
void CUserEventDepot::OnLevelCompleted(const LevelPlayStatistics&) {}
void CUserEventDepot::OnConstructionBuilt(const std::string&) {}
void CUserEventDepot::OnConstructionUpgraded(const std::string&, int) {}
void CUserEventDepot::ResetLifespan(GameMode) {}
