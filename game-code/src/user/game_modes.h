// The game modes and play modes shared by the player's record and the depots.
#pragma once

enum GameMode : int {
  GAME_MODE_ANY = 0,
  GAME_MODE_ADVENTURE = 1,
  GAME_MODE_TOURNEY = 2,
  GAME_MODE_BLITZ = 3,
  GAME_MODE_EXTRAS = 4,
  GAME_MODE_PUZZLE = 5,
};

enum PlayMode : int {
  PLAY_MODE_NONE = 0,
  PLAY_MODE_TIMED = 1,
  PLAY_MODE_TIMELESS = 2,
};
