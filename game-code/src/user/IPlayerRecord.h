// What the game's rules read of the current player's record, and change in it. The
// player's record implements it and publishes itself through SetPlayerRecord while it
// exists; tests install a fake. Without a record the depots read mode 0 and difficulty 0.
#pragma once

#include "user/game_modes.h"

class IPlayerRecord {
public:
  virtual GameMode GetGameMode() const = 0;
  // 1 to 3; 0 before one is chosen.
  virtual int GetBlitzDifficulty() const = 0;
  // Whether the current blitz difficulty's run is in its super mode.
  virtual bool IsBlitzSuperMode() const = 0;
  virtual int GetLevel(GameMode mode, int difficulty) const = 0;
  virtual PlayMode GetPlayModeOf(GameMode mode) const = 0;
  virtual int GetCompletedAdventureLevels() const = 0;
  virtual bool WasAdventureCompleted() const = 0;
  // The resource slot the current tourney level leaves available.
  virtual int GetTourneyResourceType() const = 0;

  virtual bool IsResourceAvailable(PlayMode play_mode, int index) const = 0;
  virtual void MakeResourceAvailable(int index) = 0;
  // 1 to 3, 0 when no adventure resource is available.
  virtual int GetScarcestResource() const = 0;
  virtual void SetResourceLimits(int index, int min, int max) = 0;
  // The current mode's amount of a resource (1..3 resources, 4 score, 5 lives, 10..19
  // bonus charges), and its limits.
  virtual int GetResource(int index) const = 0;
  virtual void GetResourceLimits(int index, int& min, int& max) const = 0;
  // Adds to the current mode's amount, clamped to its limits.
  virtual void AddResource(int index, int amount) = 0;
  // Empties a bonus charge (resource 10 + bonus index) back to its minimum.
  virtual void ResetBonus(int bonus_index) = 0;
  // The time rate of the current blitz difficulty: blitz time gains are multiplied by it.
  virtual float GetBlitzTimeRate() const = 0;
  // The current epoch, from 0.
  virtual int GetEpochIndex() const = 0;

protected:
  ~IPlayerRecord() = default;
};

// The current record, or null.
IPlayerRecord* GetPlayerRecord();
// Called by the record's creation and destruction (null clears).
void SetPlayerRecord(IPlayerRecord* record);

// The current game mode, GAME_MODE_ANY without a record.
GameMode CurrentGameMode();
// The current blitz difficulty, 0 without a record.
int CurrentBlitzDifficulty();
