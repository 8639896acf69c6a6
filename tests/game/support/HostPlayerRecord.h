// The player's record of the stand-in scene: one mode's twenty resources with their
// limits, the availability of resources, and the mode, level and blitz answers a test
// or the demo sets. Every change is clamped as the player's record clamps it and kept in
// `added`. Published through SetPlayerRecord by its owner.
#pragma once

#include <utility>
#include <vector>

#include "user/IPlayerRecord.h"

class HostPlayerRecord : public IPlayerRecord {
public:
  static constexpr int kResourceCount = 20;
  static constexpr int kDefaultMax = 999999;

  HostPlayerRecord();

  GameMode GetGameMode() const override { return game_mode; }
  int GetBlitzDifficulty() const override { return blitz_difficulty; }
  bool IsBlitzSuperMode() const override { return blitz_super_mode; }
  int GetLevel(GameMode mode, int difficulty) const override;
  PlayMode GetPlayModeOf(GameMode mode) const override;
  int GetCompletedAdventureLevels() const override { return completed_adventure_levels; }
  bool WasAdventureCompleted() const override { return adventure_completed; }
  int GetTourneyResourceType() const override { return tourney_resource; }

  bool IsResourceAvailable(PlayMode play_mode, int index) const override;
  void MakeResourceAvailable(int index) override;
  int GetScarcestResource() const override;
  void SetResourceLimits(int index, int min, int max) override;
  int GetResource(int index) const override;
  void GetResourceLimits(int index, int& min, int& max) const override;
  void AddResource(int index, int amount) override;
  void ResetBonus(int bonus_index) override;
  float GetBlitzTimeRate() const override { return blitz_time_rate; }
  int GetEpochIndex() const override { return epoch; }

  // Sets an amount directly (clamped), without a trace in `added`.
  void SetResource(int index, int amount);

  GameMode game_mode = GAME_MODE_ADVENTURE;
  int blitz_difficulty = 0;
  bool blitz_super_mode = false;
  int level = 1;
  // The adventure's chosen play mode; tourney is timeless, blitz and extras timed.
  PlayMode adventure_play_mode = PLAY_MODE_TIMED;
  int completed_adventure_levels = 0;
  bool adventure_completed = false;
  int tourney_resource = 0;
  float blitz_time_rate = 1.0f;
  int epoch = 0;
  // (index, amount) of every AddResource, in order.
  std::vector<std::pair<int, int>> added;
  // Bonus indexes emptied, in order.
  std::vector<int> reset_bonuses;
  bool available[kResourceCount];

private:
  static bool InRange(int index) { return index >= 0 && index < kResourceCount; }

  int _amount[kResourceCount] = {};
  int _min[kResourceCount] = {};
  int _max[kResourceCount];
};
