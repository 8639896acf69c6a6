// How the game scene's levels in progress stand in a player's file. A level record has
// fields only while the player is playing a level in its mode (for blitz: at its
// difficulty); the player's record is read before the scene's, so reader and writer ask
// the same question and get the same answer.
#pragma once

#include "scenes/game/bonus_stat_data.h"
#include "scenes/game/game_scene_state.h"
#include "scenes/game/level_play_statistics.h"
#include "scenes/game/level_timer.h"
#include "user/archive/saved_class.h"

class CUser;
namespace save {
class Archive;
}

// The scene's state with the player whose levels it asks about.
struct GameSceneRecord {
  GameSceneState& state;
  const CUser& user;
};

// One level record with the answer of the player's record for its mode.
struct PlayingLevelRecord {
  PlayingLevelData& data;
  bool is_playing;
};

SAVE_RECORD_CLASS(GameSceneRecord, GameScene)
SAVE_RECORD_CLASS(PlayingLevelRecord, PlayingLevelData)
SAVE_RECORD_CLASS(LevelPlayStatistics, LevelPlayStatistics)
SAVE_RECORD_CLASS(CLevelTimer, LevelTimer)
SAVE_RECORD_CLASS(BonusStatData, BonusStatData)

void Serialize(save::Archive& ar, GameSceneRecord& scene);
void Serialize(save::Archive& ar, PlayingLevelRecord& level);
// The puzzle and lock blocks stand in place, without a preamble of their own.
void Serialize(save::Archive& ar, LevelPlayStatistics& statistics);
void Serialize(save::Archive& ar, CLevelTimer& timer);
void Serialize(save::Archive& ar, BonusStatData& bonus);
