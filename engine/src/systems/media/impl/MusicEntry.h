// One music the media system started: its channel and its fade and hold state.
#pragma once

#include "core/timer.h"
#include "kernel/IChannel.h"
#include "kernel/IMusic.h"

namespace zant::engine_impl {

struct MusicEntry {
  enum State { kNew = 0, kStopped = 1, kPaused = 2, kPlaying = 3, kFadingDown = 4, kFadingUp = 5 };

  bool IsPlaying() const { return _state == kPlaying || IsFading(); }
  bool IsFading() const { return _state == kFadingDown || _state == kFadingUp; }

  music_ptr _music;
  channel_ptr _channel;  // empty while paused or stopped
  int _state = kNew;
  int _volume = 0;
  int _target_volume = 0;
  int _target_state = kNew;  // where the fade ends: stopped, paused or playing
  float _fade_speed = 0.0f;  // volume per millisecond
  core::system_timer _fade_timer;
  bool _held = false;  // a temporary volume waits for its restore
  int _saved_volume = 0;
  int _saved_fade = 0;
  core::system_timer _hold_timer;
};

}  // namespace zant::engine_impl
