// Hand-driven sources for the three timer clocks, installed for one test's lifetime.
#pragma once

#include <cstdint>

#include "core/clock.h"

namespace zant::test {

// Points the three clocks at counters the test advances by hand. The counters are static so the
// captureless lambdas can read them, which means all instances share one time. Construction zeroes
// them before installing the sources; destruction sets each source to null.
class FakeClocks {
public:
  FakeClocks() {
    system_ms = loop_ms = play_ms = 0;
    core::system_clock::SetSource([] { return system_ms; });
    core::loop_clock::SetSource([] { return loop_ms; });
    core::play_clock::SetSource([] { return play_ms; });
  }
  ~FakeClocks() {
    core::system_clock::SetSource(nullptr);
    core::loop_clock::SetSource(nullptr);
    core::play_clock::SetSource(nullptr);
  }
  FakeClocks(const FakeClocks&) = delete;
  FakeClocks& operator=(const FakeClocks&) = delete;

  static inline uint32_t system_ms = 0;
  static inline uint32_t loop_ms = 0;
  static inline uint32_t play_ms = 0;
};

}  // namespace zant::test
