// The statistics of one level: the puzzle block (tiles), the lock block (chips, locks,
// freezes, prizes) and the level's play record. The level signature is game mode x 1000
// + level; -1 means no level. Every counter is a signed int that the field only raises.
#pragma once

#include <set>
#include <vector>

#include "scenes/game/bonus_stat_data.h"

struct PuzzleStatistics {
  int level_signature = -1;
  int n_puzzles = 0;  // layers
  int n_puzzle_cells = 0;
  int n_puzzles_broke = 0;
  int n_puzzle_cells_broke = 0;
};

struct LockStatistics {
  int level_signature = -1;
  int n_locks = 0;
  int n_locked_chips = 0;
  int n_freezes = 0;
  int n_locks_broke = 0;
  int n_locked_chips_broke = 0;
  int n_freezes_broke = 0;
  int n_chests_got = 0;
  int n_chests_broke = 0;
  int n_puzzle_chips_evaded = 0;
  std::set<int> now_chip_types;
};

class LevelPlayStatistics {
public:
  static constexpr int kResourceCount = 20;

  explicit LevelPlayStatistics(int level_signature = -1);

  // A fresh record for the signature; the lives counters survive a restart of the same level.
  void Reset(int level_signature);
  void AddMatch(int length, int score);
  void AddLivesLoss(int n) { n_lives_loss += n; }
  void AddBonusGain(const BonusStatData& data) { bonus_gains.push_back(data); }
  void AddBonusUse(const BonusStatData& data) { bonus_uses.push_back(data); }

  PuzzleStatistics puzzle_statistics;
  LockStatistics lock_statistics;
  int level_signature = -1;  // not saved
  float time = 0.0f;
  float time_left = 0.0f;
  float time_max = 0.0f;
  int n_user_moves = 0;
  int n_lives_gain = 0;
  int n_lives_loss = 0;
  bool was_time_alert = false;
  int n_extra_time_used = 0;
  int resources[kResourceCount] = {};
  int bonus_resource_type = 0;
  int bonus_resource_amount = 0;
  int n_matches = 0;
  int max_match_length = 0;
  int max_match_score = 0;
  int max_fall_sequence = 0;
  std::vector<BonusStatData> bonus_gains;
  std::vector<BonusStatData> bonus_uses;
};
