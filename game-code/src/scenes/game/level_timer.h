// A level's countdown in float seconds: the full time, the time left and the time played,
// with the freeze of the time bonus, the blitz super mode and the slow start. Only the
// first four fields belong to a player's file.
#pragma once

class CLevelTimer {
public:
  float _time_max = 600.0f;
  float _time_left = 600.0f;
  float _play_time = 0.0f;
  bool _is_started = false;

  // Not saved.
  float _freeze_time = 0.0f;
  bool _freeze_ended = false;
  float _super_time = 0.0f;
  bool _super_ended = false;
  float _rate_time = 0.0f;
  float _rate_slope = 1.0f;
};
