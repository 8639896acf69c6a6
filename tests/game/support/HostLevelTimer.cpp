/*
 * Keeps the countdown, the play time and the freeze, super and slow-start periods, all advanced
 * together by Update.
 */
#include "HostLevelTimer.h"

#include <algorithm>

void HostLevelTimer::Start(float time_max, float time_left) {
  _time_max = time_max;
  // A time left of zero or less means a full timer: Start(90, 0) begins at 90.
  _time_left = time_left > 0.0f ? time_left : time_max;
  _play_time = 0.0f;
  _is_started = true;
  _freeze_ended = _freeze_time > 0.0f;
  _freeze_time = 0.0f;
  _super_ended = _super_time > 0.0f;
  _super_time = 0.0f;
  _rate_time = 0.0f;
  _rate_slope = 1.0f;
}

void HostLevelTimer::Resume(float time_max, float time_left, float play_time) {
  Start(time_max, time_left);
  _play_time = play_time > 0.0f ? play_time : 0.0f;
}

void HostLevelTimer::Update(float dt, bool timeless) {
  _play_time += dt;
  const bool was_frozen = _freeze_time > 0.0f;
  const bool was_super = _super_time > 0.0f;
  float step = timeless ? 0.0f : dt;
  if (_freeze_time > 0.0f) {
    _freeze_time = std::max(_freeze_time - dt, 0.0f);
    // A freeze holds back the whole frame, even if it ends partway through it.
    step = 0.0f;
  }
  if (_super_time > 0.0f) _super_time = std::max(_super_time - dt, 0.0f);
  if (_rate_time > 0.0f) {
    _rate_time = std::max(_rate_time - dt, 0.0f);
    // The divisor falls from about `slowdown` to 1. With SetTimeRate(2, 3) the slope is 1; after a
    // 1 s step, 1 s remains and the step counts as 0.5 s.
    step = step / (_rate_slope * _rate_time + 1.0f);
  }
  _time_left = std::max(_time_left - step, 0.0f);
  _freeze_ended = was_frozen && _freeze_time <= 0.0f;
  _super_ended = was_super && _super_time <= 0.0f;
}

void HostLevelTimer::AddTime(float seconds) {
  // Added time is dropped during a freeze unless super time is running; the total is capped at the
  // maximum.
  if (_freeze_time <= 0.0f || _super_time > 0.0f) _time_left += seconds;
  _time_left = std::min(_time_left, _time_max);
}

// The longer period wins and they do not add up: with 3 s left, Freeze(2) changes nothing.
void HostLevelTimer::Freeze(float seconds) { _freeze_time = std::max(_freeze_time, seconds); }

void HostLevelTimer::SetSuperTime(float seconds) { _super_time = std::max(_super_time, seconds); }

void HostLevelTimer::SetTimeRate(float seconds, float slowdown) {
  // Without a duration there is no slow start (and no division by it).
  if (seconds <= 0.0f) {
    _rate_time = 0.0f;
    _rate_slope = 1.0f;
    return;
  }
  _rate_time = seconds;
  _rate_slope = (slowdown - 1.0f) / seconds;
}
