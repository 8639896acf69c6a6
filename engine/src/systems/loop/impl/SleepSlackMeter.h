// How early before a frame is due the loop wakes from a sleep to a deadline. The loop
// learns it from its own sleeps rather than sleeping at start-up to find out: until the
// first hundred are in it wakes a conservative millisecond early. It keeps learning
// afterwards from the most recent hundred, so a busy spell (a build, the game's own
// loading) falls out of the measure once it is over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zant::engine_impl {

class SleepSlackMeter {
public:
  // A hundred sleeps, so one wake-up delayed by a busy moment is not the whole answer.
  static constexpr size_t kSamples = 100;
  // After the first measure, the slack is measured again every this many sleeps, over
  // the last kSamples of them.
  static constexpr size_t kRemeasureEvery = 25;
  // Before the measure: wide enough for an ordinary desktop's wake-up delay, and the
  // spin it costs lasts only the first hundred sleeps.
  static constexpr uint32_t kInitialUs = 1000;
  // Outside this range the measure is noise.
  static constexpr uint32_t kMinUs = 200;
  static constexpr uint32_t kMaxUs = 5000;

  uint32_t SlackUs() const { return _slack_us; }
  bool IsMeasured() const { return _measured; }
  // The latest measure before clamping (0 until measured).
  uint32_t MeasuredUs() const { return _measured_us; }

  // Notes how late one sleep woke past its deadline. True when this sample completed a
  // measure that changed the slack (the first measure always does): the slack is then
  // the recent samples' high percentile, clamped.
  bool Note(uint32_t lateness_us);

  // Nearest rank: the smallest value at least 99 % of the samples do not exceed; 0 for
  // none. Sorts the samples.
  static uint32_t HighPercentileUs(uint32_t* samples, size_t count);

private:
  std::array<uint32_t, kSamples> _lateness_us{};  // a ring of the most recent
  size_t _next = 0;                               // the ring's slot for the next sample
  size_t _count = 0;                              // samples so far, up to kSamples
  size_t _since_measure = 0;
  bool _measured = false;
  uint32_t _slack_us = kInitialUs;
  uint32_t _measured_us = 0;
};

}  // namespace zant::engine_impl
