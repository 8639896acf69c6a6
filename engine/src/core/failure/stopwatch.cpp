#include "core/stopwatch.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace zant::core {

namespace {

constexpr int32_t kNotStarted = -1;
std::vector<int32_t> g_stamps;

int32_t NowMs() {
  using namespace std::chrono;
  // Wraps after ~24 days; a lap is the difference of two stamps, so only the low bits matter.
  return static_cast<int32_t>(
      static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) &
      0x7FFFFFFF);
}

}  // namespace

bool StartTimer(unsigned index) {
  if (index >= g_stamps.size()) g_stamps.resize(index + 1, kNotStarted);
  if (g_stamps[index] != kNotStarted) return false;
  g_stamps[index] = NowMs();
  return true;
}

float GetTimerSeconds(unsigned index) {
  if (index >= g_stamps.size() || g_stamps[index] == kNotStarted) return 0.0f;
  const int32_t old_stamp = g_stamps[index];
  const int32_t now = NowMs();
  g_stamps[index] = now;
  const uint32_t lap = static_cast<uint32_t>(now - old_stamp) & 0x7FFFFFFF;
  return static_cast<float>(lap) / 1000.0f;
}

}  // namespace zant::core
