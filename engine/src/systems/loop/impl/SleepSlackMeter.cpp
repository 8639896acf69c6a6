#include "systems/loop/impl/SleepSlackMeter.h"

#include <algorithm>

namespace zant::engine_impl {

bool SleepSlackMeter::Note(uint32_t lateness_us) {
  if (IsMeasured()) return false;
  _lateness_us[_count++] = lateness_us;
  if (!IsMeasured()) return false;
  _measured_us = HighPercentileUs(_lateness_us.data(), _lateness_us.size());
  _slack_us = std::clamp(_measured_us, kMinUs, kMaxUs);
  return true;
}

uint32_t SleepSlackMeter::HighPercentileUs(uint32_t* samples, size_t count) {
  if (count == 0) return 0;
  std::sort(samples, samples + count);
  const size_t rank = (count * 99 + 99) / 100;
  return samples[rank - 1];
}

}  // namespace zant::engine_impl
