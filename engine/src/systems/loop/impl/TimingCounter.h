// The frame-time ring of the frame loop: one stamp per frame (milliseconds since the
// first frame), and the measured frames per second over the ring.
#pragma once

#include <cstdint>
#include <memory>

namespace zant::engine_impl {

class TimingCounter {
public:
  TimingCounter();
  ~TimingCounter();
  TimingCounter(const TimingCounter&) = delete;
  TimingCounter& operator=(const TimingCounter&) = delete;

  // A new, zeroed ring of max(n, 10) stamps; the fatal assertion "_stamps != NULL" when
  // it cannot be had.
  void SetCapacity(unsigned n);
  // One frame at `now` (the clock's reading). The first only marks the start.
  void Tick(uint32_t now);

  uint32_t GetStart() const { return _start; }
  unsigned GetFrames() const { return _frames; }
  unsigned GetCapacity() const { return _capacity; }
  float GetFps() const { return _fps; }
  // The newest stamp and the one before it (0 until they exist).
  uint32_t GetNewest() const { return _stamps[_index]; }
  uint32_t GetPrevious() const { return _stamps[(_index + _capacity - 1) % _capacity]; }

  // Counters alive in the process: the first and the last bracket a timer-resolution
  // request, which Linux does not need.
  static unsigned LiveCounters() { return _live; }

private:
  uint32_t _start = 0;  // so the first frame is due at once
  unsigned _frames = 0;
  std::unique_ptr<uint32_t[]> _stamps;
  unsigned _capacity = 100;
  unsigned _index = 0;
  float _fps = 0.0f;

  static inline unsigned _live = 0;
};

}  // namespace zant::engine_impl
