// The three millisecond clocks that timers run on. Each reads a replaceable source,
// so that its owner (the frame loop, the game scene) plugs itself in and tests drive
// time by hand. Values are unsigned 32-bit and wrap; only differences are meaningful.
#pragma once

#include <cstdint>

namespace zant::core {

using clock_source = uint32_t (*)();

// Steady milliseconds from an arbitrary start: the engine's own timers.
struct system_clock {
  static uint32_t NowMs();
  // Null restores the steady clock.
  static void SetSource(clock_source source);
};

// The frame loop's game clock: animations and game countdowns. 0 until the loop
// installs its source.
struct loop_clock {
  static uint32_t NowMs();
  // Null restores the default (0).
  static void SetSource(clock_source source);
};

// The running level's play time: stands still while the level does. 0 while no
// game scene exists.
struct play_clock {
  static uint32_t NowMs();
  // Null restores the default (0).
  static void SetSource(clock_source source);
};

}  // namespace zant::core
