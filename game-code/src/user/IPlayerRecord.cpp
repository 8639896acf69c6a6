/*
 * Keeps the global pointer to the current record and answers mode and difficulty through it, with
 * fallbacks so that callers need no null check.
 */
#include "user/IPlayerRecord.h"

namespace {
IPlayerRecord* g_current_player_record = nullptr;
}  // namespace

IPlayerRecord* GetPlayerRecord() { return g_current_player_record; }

void SetPlayerRecord(IPlayerRecord* record) { g_current_player_record = record; }

GameMode CurrentGameMode() { return g_current_player_record ? g_current_player_record->GetGameMode() : GAME_MODE_ANY; }

int CurrentBlitzDifficulty() { return g_current_player_record ? g_current_player_record->GetBlitzDifficulty() : 0; }
