// Where the player's record enters its results: the hiscores table plugs itself in while
// it exists. With nothing plugged in the accessor answers null and results are not kept.
#pragma once

class IPlayerHiscores {
public:
  // Level from 1; the seconds the level took.
  virtual void AddAdventureResult(int level, float time) = 0;
  virtual void AddTourneyResult(int level, float time) = 0;
  virtual void AddExtrasResult(int level, float time) = 0;
  virtual void AddBlitzResult(int difficulty, int n_wins, int score) = 0;

protected:
  ~IPlayerHiscores() = default;
};

// The current implementation, or null.
IPlayerHiscores* GetPlayerHiscores();
// Not owned; null unplugs.
void SetPlayerHiscores(IPlayerHiscores* hiscores);
