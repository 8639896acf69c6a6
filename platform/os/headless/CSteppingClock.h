// A clock for pacing tests: every NowMs read moves it on by a small step (a real clock
// never stands still, and code that busy-waits for the next millisecond would hang on
// one that did), SleepMs moves it by the sleep and SleepUntilUs jumps to the deadline, or
// as far past it as the test sets (a machine that wakes late). It counts its reads and
// sleeps, and Advance stands for time spent elsewhere (a stall).
#pragma once

#include <cstdint>

#include "platform/os/IPlatformClock.h"

namespace zant::platform {

class CSteppingClock final : public IPlatformClock {
public:
  // step_us: microseconds each read adds; the reading is in whole milliseconds.
  explicit CSteppingClock(uint32_t start_ms = 0, uint32_t step_us = 250)
      : _us(uint64_t{start_ms} * 1000u), _step_us(step_us) {}

  // The time before this read's step.
  uint32_t NowMs() override {
    const uint32_t now = Peek();
    _us += _step_us;
    ++_reads;
    return now;
  }
  void SleepMs(uint32_t ms) override {
    _us += uint64_t{ms} * 1000u;
    ++_sleeps;
    _slept_ms += ms;
  }
  uint64_t NowUs() override {
    const uint64_t now = _us;
    _us += _step_us;
    ++_reads;
    return now;
  }
  bool SleepUntilUs(uint64_t deadline_us) override {
    if (!_deadlines) return false;
    if (deadline_us > _us) _us = deadline_us + _lateness_us;
    ++_sleeps;
    return true;
  }

  // A clock that answers SleepUntilUs with a failure, as one whose deadline sleep errs.
  void SetDeadlineSleeps(bool can) { _deadlines = can; }
  // How far past its deadline a sleep to a deadline ahead wakes.
  void SetLatenessUs(uint32_t lateness_us) { _lateness_us = lateness_us; }

  // The reading without a step: for fakes that look at the time without pacing on it.
  uint32_t Peek() const { return static_cast<uint32_t>(_us / 1000u); }
  uint64_t PeekUs() const { return _us; }
  void Advance(uint32_t ms) { _us += uint64_t{ms} * 1000u; }

  uint64_t Reads() const { return _reads; }
  uint64_t Sleeps() const { return _sleeps; }
  uint64_t SleptMs() const { return _slept_ms; }

private:
  uint64_t _us;  // wraps to 32 bits only as read
  uint32_t _step_us;
  uint64_t _reads = 0;
  uint64_t _sleeps = 0;
  uint64_t _slept_ms = 0;
  bool _deadlines = true;
  uint32_t _lateness_us = 0;
};

}  // namespace zant::platform
