#include "core/stopwatch.h"

#include <cstdint>
#include <vector>

#include "core/clock.h"

namespace zant::core {

namespace {

constexpr int64_t kNotStarted = -1;
// Stamps of the system clock, which wraps; a lap is the unsigned difference of two.
std::vector<int64_t> g_stamps;

}  // namespace

bool StartTimer(unsigned index) {
  if (index >= g_stamps.size()) g_stamps.resize(index + 1, kNotStarted);
  if (g_stamps[index] != kNotStarted) return false;
  g_stamps[index] = system_clock::NowMs();
  return true;
}

float GetTimerSeconds(unsigned index) {
  if (index >= g_stamps.size() || g_stamps[index] == kNotStarted) return 0.0f;
  const uint32_t old_stamp = static_cast<uint32_t>(g_stamps[index]);
  const uint32_t now = system_clock::NowMs();
  g_stamps[index] = now;
  return static_cast<float>(now - old_stamp) / 1000.0f;
}

}  // namespace zant::core
