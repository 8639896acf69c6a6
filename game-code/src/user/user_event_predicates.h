// The conditions' rules, one predicate per trigger kind: whoever raises a trigger builds
// its predicate from the trigger's data and hands it to CUserEventDepot::CheckCondition,
// which runs it on the kind's waiting events. A predicate knows the condition types of its
// own kind (it counts, stamps and compares for them) and answers false for all others.
// Each is built on the stack; data that outlives the check is held by reference.
#pragma once

#include <string>

#include "scenes/game/gamefield/move_stat_data.h"

class LevelPlayStatistics;
struct UserEventData;

// 1: a fresh level was put into play (clears the per-level counters).
struct LevelStartPredicate {
  explicit LevelStartPredicate(const LevelPlayStatistics& statistics_) : statistics(statistics_) {}
  bool operator()(UserEventData& event) const;
  const LevelPlayStatistics& statistics;
};

// 2: the field showed its move hint.
struct MoveHintShownPredicate {
  bool operator()(UserEventData& event) const;
};

// 3: one swap or cascade of the field.
struct MatchPredicate {
  explicit MatchPredicate(const MoveStatData& move_) : move(move_) {}
  bool operator()(UserEventData& event) const;
  MoveStatData move;
};

// 4: a resource of the current mode grew by gain (> 0).
struct ResourceGainedPredicate {
  ResourceGainedPredicate(int slot_, int gain_) : slot(slot_), gain(gain_) {}
  bool operator()(UserEventData& event) const;
  int slot;
  int gain;
};

// 5: the field's statistics during the level.
struct FieldStatisticsPredicate {
  explicit FieldStatisticsPredicate(const LevelPlayStatistics& statistics_) : statistics(statistics_) {}
  bool operator()(UserEventData& event) const;
  const LevelPlayStatistics& statistics;
};

// 6: the level's time step; no condition listens.
struct LevelTimePredicate {
  bool operator()(UserEventData& event) const;
};

// 7: the time-danger warning started.
struct TimeDangerPredicate {
  bool operator()(UserEventData& event) const;
};

// 8: a bonus became ready (its resource slot, 10 to 19).
struct BonusReadyPredicate {
  explicit BonusReadyPredicate(int slot_) : slot(slot_) {}
  bool operator()(UserEventData& event) const;
  int slot;
};

// 9: a level was completed, in any mode.
struct LevelCompletedPredicate {
  explicit LevelCompletedPredicate(const LevelPlayStatistics& statistics_) : statistics(statistics_) {}
  bool operator()(UserEventData& event) const;
  const LevelPlayStatistics& statistics;
};

// 10: the shop was entered.
struct ShopEnterPredicate {
  bool operator()(UserEventData& event) const;
};

// 11: a construction's puzzle was entered.
struct ConstructionPuzzleEnterPredicate {
  bool operator()(UserEventData& event) const;
};

// 12: a plan was solved (the count of solved puzzles decides, not the name).
struct PlanSolvedPredicate {
  explicit PlanSolvedPredicate(const std::string& name_) : name(name_) {}
  bool operator()(UserEventData& event) const;
  const std::string& name;
};

// 13: a construction was bought.
struct ConstructionBuiltPredicate {
  explicit ConstructionBuiltPredicate(const std::string& name_) : name(name_) {}
  bool operator()(UserEventData& event) const;
  const std::string& name;
};

// 14: a construction was upgraded.
struct ConstructionUpgradedPredicate {
  ConstructionUpgradedPredicate(const std::string& name_, int upgrade_) : name(name_), upgrade(upgrade_) {}
  bool operator()(UserEventData& event) const;
  const std::string& name;
  int upgrade;
};

// 15: an epoch was completed by buying its last construction.
struct EpisodeCompletedPredicate {
  bool operator()(UserEventData& event) const;
};

// 16: the player's session time (the record's session timer).
struct SessionTimePredicate {
  bool operator()(UserEventData& event) const;
};

// 17: the player asked for a move hint.
struct HintUsedPredicate {
  bool operator()(UserEventData& event) const;
};

// 18: a trophy was awarded.
struct TrophyAcquiredPredicate {
  bool operator()(UserEventData& event) const;
};

// 19: an applied bonus finished.
struct BonusUsedPredicate {
  bool operator()(UserEventData& event) const;
};

// 21: the field has rested this many seconds (0 when its idle clock restarts).
struct FieldIdlePredicate {
  explicit FieldIdlePredicate(float seconds_) : seconds(seconds_) {}
  bool operator()(UserEventData& event) const;
  float seconds;
};

// 22: a prize ball of this chip type was put on the field.
struct PrizeBallPredicate {
  explicit PrizeBallPredicate(int chip_type_) : chip_type(chip_type_) {}
  bool operator()(UserEventData& event) const;
  int chip_type;
};
