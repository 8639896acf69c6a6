// A millisecond countdown and stopwatch on one of the clocks of clock.h. A new timer
// is stopped with every time 0. All arithmetic is unsigned 32-bit, so differences
// stay right across the wrap of the clock.
#pragma once

#include <cstdint>

#include "core/clock.h"

namespace zant::core {

template <class Clock>
class basic_timer {
public:
  enum state : uint32_t { running = 0, stopped = 1, paused = 2 };

  // Stopped: runs from now with elapsed 0. Paused: runs on, the paused span not
  // counted. Running: nothing.
  void Run() {
    const uint32_t now = Clock::NowMs();
    if (_state == paused) {
      _start += now - _pause_time;
    } else if (_state == stopped) {
      _start = now;
      _pause_time = 0;
    }
    _state = running;
  }

  // Freezes the elapsed time. A paused timer keeps the elapsed time it froze at.
  void Stop() {
    if (_state == running) _pause_time = Clock::NowMs();
    _state = stopped;
  }

  // From running only.
  void Pause() {
    if (_state != running) return;
    _pause_time = Clock::NowMs();
    _state = paused;
  }

  void Restart(uint32_t duration) {
    Stop();
    Run();
    _duration = duration;
  }

  uint32_t GetElapsed() const { return (_state == running ? Clock::NowMs() : _pause_time) - _start; }

  // Never while stopped; a paused timer can be expired.
  bool IsExpired() const { return _state != stopped && GetElapsed() >= _duration; }

  uint32_t GetRemaining() const {
    const uint32_t elapsed = GetElapsed();
    return elapsed >= _duration ? 0 : _duration - elapsed;
  }

  state GetState() const { return static_cast<state>(_state); }
  bool IsRunning() const { return _state == running; }
  bool IsStopped() const { return _state == stopped; }
  bool IsPaused() const { return _state == paused; }

  uint32_t GetDuration() const { return _duration; }
  void SetDuration(uint32_t duration) { _duration = duration; }

private:
  uint32_t _state = stopped;
  uint32_t _start = 0;
  uint32_t _pause_time = 0;  // when it stopped or paused
  uint32_t _duration = 0;
};

// Game and animation countdowns: the frame loop's clock.
using timer = basic_timer<loop_clock>;
// Level countdowns that stand still while the level does.
using game_timer = basic_timer<play_clock>;
// The engine's own timers.
using system_timer = basic_timer<system_clock>;

}  // namespace zant::core
