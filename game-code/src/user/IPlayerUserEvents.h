// What the player's record tells the user events and asks of them: the user-events depot
// plugs itself in while it exists. With nothing plugged in the accessor answers null, the
// record tells nobody, keeps empty event snapshots and values every trophy at 0 coins.
#pragma once

#include <string>
#include <vector>

#include "user/game_modes.h"

class LevelPlayStatistics;
struct UserEventStateData;

class IPlayerUserEvents {
public:
  // A resource of the current mode grew by gain (> 0).
  virtual void OnResourceGained(int slot, int gain) = 0;
  virtual void OnLevelCompleted(const LevelPlayStatistics& statistics) = 0;
  virtual void OnConstructionBuilt(const std::string& name) = 0;
  virtual void OnConstructionUpgraded(const std::string& name, int upgrade) = 0;
  // Session-time events are tested against the record's session timer.
  virtual void CheckSessionTime() = 0;

  // The mode's events that live for one game go back to their defaults.
  virtual void ResetLifespan(GameMode mode) = 0;
  // Replaces out with the states of the mode's events that live for one game.
  virtual void SaveGameStates(GameMode mode, std::vector<UserEventStateData>& out) = 0;
  virtual void RestoreGameStates(const std::vector<UserEventStateData>& states) = 0;

  // The coins the events' trophy table gives the trophy; 0 for a name it lacks.
  virtual int GetTrophyCoins(const std::string& name) const = 0;

protected:
  ~IPlayerUserEvents() = default;
};

// The current implementation, or null.
IPlayerUserEvents* GetPlayerUserEvents();
// Not owned; null unplugs.
void SetPlayerUserEvents(IPlayerUserEvents* events);
