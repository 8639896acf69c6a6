/*
 * Serves three millisecond clocks, each read through a replaceable source. Without a source the
 * system clock reads the steady clock, while the loop and play clocks stand at 0.
 */
#include "core/clock.h"

#include <chrono>

namespace zant::core {

namespace {

clock_source g_system_source = nullptr;
clock_source g_loop_source = nullptr;
clock_source g_play_source = nullptr;

// In unsigned arithmetic a stamp of 4294967290 followed by a reading of 10 still gives 16 ms.
uint32_t SteadyMs() {
  using namespace std::chrono;
  // Only the low 32 bits: timers work with differences, which survive the wrap.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

uint32_t system_clock::NowMs() { return g_system_source ? g_system_source() : SteadyMs(); }
void system_clock::SetSource(clock_source source) { g_system_source = source; }

uint32_t loop_clock::NowMs() { return g_loop_source ? g_loop_source() : 0; }
void loop_clock::SetSource(clock_source source) { g_loop_source = source; }

uint32_t play_clock::NowMs() { return g_play_source ? g_play_source() : 0; }
void play_clock::SetSource(clock_source source) { g_play_source = source; }

}  // namespace zant::core
