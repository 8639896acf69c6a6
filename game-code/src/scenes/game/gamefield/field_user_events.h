// The field's one door to the player's user events: each trigger with its own data. The
// user-events depot plugs itself in; while nothing is plugged in, the accessor answers
// null and callers tell nobody.
#pragma once

class LevelPlayStatistics;
struct MoveStatData;

class IFieldUserEvents {
public:
  // Trigger kinds.
  enum Kind : int {
    KIND_HINT_SHOWN = 2,
    KIND_MOVE = 3,
    KIND_FIELD_STATISTICS = 5,
    KIND_BONUS_APPLIED = 19,
    KIND_IDLE = 21,
    KIND_PRIZE_BALL = 22,
  };

  virtual ~IFieldUserEvents() = default;

  // Whether an event waits on that kind, so a caller can skip building costly data.
  virtual bool IsPending(int kind) const = 0;
  virtual void OnHintShown() = 0;
  virtual void OnMove(const MoveStatData& move) = 0;
  virtual void OnFieldStatistics(const LevelPlayStatistics& statistics) = 0;
  virtual void OnBonusApplied() = 0;
  virtual void OnIdle(float seconds) = 0;
  virtual void OnPrizeBall(int chip_type) = 0;
};

// The current implementation, or null.
IFieldUserEvents* GetFieldUserEvents();
// Not owned; null unplugs.
void SetFieldUserEvents(IFieldUserEvents* events);
