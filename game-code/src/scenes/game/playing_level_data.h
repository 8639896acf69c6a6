// The level a player left in the middle in one mode (for blitz: at one difficulty): its
// timer, its statistics and the field's level text. Mode and difficulty are fixed when the
// record is made and are not saved.
#pragma once

#include <string>

#include "scenes/game/level_play_statistics.h"
#include "scenes/game/level_timer.h"
#include "user/game_modes.h"

struct PlayingLevelData {
  PlayingLevelData(GameMode level_mode, int level_difficulty) : mode(level_mode), difficulty(level_difficulty) {}

  GameMode mode;
  int difficulty;  // blitz 1..3, else 0
  CLevelTimer timer;
  LevelPlayStatistics level_statistics{-1};
  std::string game_field;  // empty when no level is interrupted
};
