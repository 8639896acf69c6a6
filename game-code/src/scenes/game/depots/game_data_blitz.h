// The blitz rules: per difficulty its times, time-rate curve, extra puzzle-ball chances
// and super-mode thresholds; the super mode's long-match prizes; the cups.
//
// A difficulty argument d: 0 the player's current difficulty, 1 to 3 that one, 4 and
// above none. With none (and when the player has no valid difficulty) each read answers
// its default: 1.0 for the slow-time coefficient, the time rate and the extra
// puzzle-ball chance, 0 for everything else. Callers must not divide by a 0 unchecked.
#pragma once

#include <string>
#include <vector>

#include "scenes/game/depots/game_data_mode.h"

class CGameBlitzDepot : public CGameModeDepot {
public:
  struct BlitzDifficulty {
    float start_time = 0;
    float max_time = 0;
    float match_time = 0;
    float kill_time = 0;
    float bomb_ball_time = 0;
    float use_bonus_time = 0;
    float slow_time = 0;
    float slow_time_coeff = 0;
    // Rates at levels 1, 20, 50, 100, 200 and 300.
    float time_rate_points[6] = {1, 1, 1, 1, 1, 1};
    // Chances from levels 0, 100, 200 and 300 on.
    float extra_puzzle_ball_probability[4] = {0, 0, 0, 0};
    float activation_move_speed = 1.5f;
    int activation_start_moves = 10;
    int activation_complete_moves = 10;
    int activation_interrupt_penalty_moves = 25;
    float super_mode_duration = 10;
  };

  struct BlitzCup {
    std::string id;
    int n_wins = 0;
    int ready_bonuses = 0;
    int start_level = 0;
  };

  explicit CGameBlitzDepot(const zant::CXmlNode& node);

  void Load(const zant::CXmlNode& node);

  float GetStartTime(unsigned d) const;
  float GetMaxTime(unsigned d) const;
  float GetMatchTime(unsigned d) const;
  float GetKillTime(unsigned d) const;
  float GetBombBallTime(unsigned d) const;
  float GetUseBonusTime(unsigned d) const;
  float GetSlowTime(unsigned d) const;
  float GetSlowTimeCoeff(unsigned d) const;
  float GetTimeRate(unsigned level, unsigned d) const;
  float GetExtraPuzzleBallProbability(unsigned level, unsigned d) const;
  float GetSuperModeMoveSpeed(unsigned d) const;
  int GetSuperModeStartMoves(unsigned d) const;
  int GetSuperModeCompleteMoves(unsigned d) const;
  int GetSuperModePenaltyMoves(unsigned d) const;
  float GetSuperModeDuration(unsigned d) const;

  int GetSuperModeLongMatchPrize(int line_size) const;

  int GetCupStartLevel(unsigned cup) const;    // 1 past the end
  int GetCupReadyBonuses(unsigned cup) const;  // 0 past the end
  // From the last cup back, the first whose n_wins is not above wins; -1 when none.
  int FindCupIndex(unsigned wins) const;
  // That cup's id; empty when none, and always for -1.
  std::string FindCup(unsigned wins) const;
  bool IsCupThreshold(unsigned wins) const;
  // From the last cup back, 1 + the index of the first with that id; 0 when none or empty.
  int FindCupById(const std::string& id) const;

  // Record 0 is never read.
  BlitzDifficulty difficulties[4];
  ScoreTable super_mode_long_match_prizes;
  std::vector<BlitzCup> cups;

private:
  // The record d names, or null for none.
  const BlitzDifficulty* Difficulty(unsigned d) const;
};

// How many thousands-steps a score is abbreviated by: with d = 10^digits (digits clamped
// to 0..9), the count of divisions by 1000 while value / d is not 0, capped at
// suffix_count. A negative value counts as 0.
unsigned ScoreSuffixCount(int value, int digits, size_t suffix_count);
// Entry count - 1 of suffixes, or empty for a count of 0.
std::string GetScoreAbbreviation(int value, int digits, const std::vector<std::string>& suffixes);
