// What a player's file keeps of the game scene: the level in progress of each saved mode
// and the hints still to show. The tourney's level is the scene's own and is not saved.
#pragma once

#include <cstdint>
#include <vector>

#include "scenes/game/playing_level_data.h"

struct GameSceneState {
  PlayingLevelData adventure{GAME_MODE_ADVENTURE, 0};
  PlayingLevelData blitz_easy{GAME_MODE_BLITZ, 1};
  PlayingLevelData blitz_normal{GAME_MODE_BLITZ, 2};
  PlayingLevelData blitz_hard{GAME_MODE_BLITZ, 3};
  PlayingLevelData extras{GAME_MODE_EXTRAS, 0};
  std::vector<int32_t> hints_to_show;
};
