/*
 * Keeps the latest sleep latenesses in a ring and derives the wake-up slack from their 99th
 * percentile.
 */
#include "systems/loop/impl/SleepSlackMeter.h"

#include <algorithm>

namespace zant::engine_impl {

bool SleepSlackMeter::Note(uint32_t lateness_us) {
  _lateness_us[_next] = lateness_us;
  _next = (_next + 1) % kSamples;
  if (_count < kSamples) ++_count;
  ++_since_measure;
  if (_count < kSamples) return false;
  if (_measured && _since_measure < kRemeasureEvery) return false;
  _since_measure = 0;
  // Sorts a copy, since the ring must stay in arrival order for _next to overwrite the oldest
  // sample.
  std::array<uint32_t, kSamples> sorted = _lateness_us;
  _measured_us = HighPercentileUs(sorted.data(), sorted.size());
  const uint32_t slack_us = std::clamp(_measured_us, kMinUs, kMaxUs);
  const bool changed = !_measured || slack_us != _slack_us;
  _measured = true;
  _slack_us = slack_us;
  return changed;
}

uint32_t SleepSlackMeter::HighPercentileUs(uint32_t* samples, size_t count) {
  if (count == 0) return 0;
  std::sort(samples, samples + count);
  // Integer rounding up: 100 samples give rank 99, the second largest; one sample gives rank 1.
  const size_t rank = (count * 99 + 99) / 100;
  return samples[rank - 1];
}

}  // namespace zant::engine_impl
