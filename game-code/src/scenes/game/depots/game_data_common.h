// The common settings of the match-three game and the one door for every question that
// depends on the game mode: level counts and files go to the mode's depot (the tourney
// plays the adventure's levels), scoring to the mode being played. Modes 0 and 5, and a
// mode whose depot does not exist, answer 0 everywhere and the empty level file.
#pragma once

#include <string>

#include "user/game_modes.h"

namespace zant {
class CXmlNode;
}

class CGameModeDepot;

class CGameCommonDepot {
public:
  explicit CGameCommonDepot(const zant::CXmlNode& node);

  void Load(const zant::CXmlNode& node);

  // mode 0: the player's current mode.
  unsigned GetLevelCount(GameMode mode = GAME_MODE_ANY) const;
  std::string GetLevelFile(int level, GameMode mode = GAME_MODE_ANY) const;

  // These always ask the current mode.
  int GetMatchMultiplier(int line_size) const;
  int GetComboMultiplier(int count) const;
  int GetLongMatchPrize(int line_size) const;
  int GetMatchSeriesPrize(int match_count, int resource_type) const;
  bool IsMatchSeriesPrizeBall(int chip_type) const;

  // Written by the game scene's load (the count of its backgrounds); never read here.
  int n_backgrounds = 0;
  float cell_w = 36.0f;
  float cell_h = 36.0f;
  int start_lives = 3;
  int min_line_for_match = 3;

private:
  static const CGameModeDepot* LevelListOf(GameMode mode);
  static const CGameModeDepot* ScoringOf(GameMode mode);
};
