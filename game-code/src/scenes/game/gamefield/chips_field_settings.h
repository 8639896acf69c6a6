// The chips field's timings and swap sounds, shared by every field and read from the Common
// element of game_settings.xml. A read keeps the current value of an absent attribute.
#pragma once

#include <string>

struct ChipsFieldSettings {
  float ball_fall_time_per_cell = 1.0f;  // seconds
  float ball_grow_time = 1.0f;
  float ball_die_time = 1.0f;
  float chest_die_time = 1.0f;
  float twist_time = 3.75f;
  int min_moves_count_at_start = 3;
  int n_falls_for_kill_freeze = 3;
  float delay_after_break_freeze = 0.1f;
  float delay_after_break_lock = 0.1f;
  float delay_after_fly_away = 0.1f;
  // UserSwapBalls
  float swap_time = 1.0f;
  float swap_back_time = 1.0f;
  std::string swap_sound;
  std::string mismatch_sound;
};
