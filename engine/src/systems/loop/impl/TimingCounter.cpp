#include "systems/loop/impl/TimingCounter.h"

#include <algorithm>
#include <new>

#include "core/failure.h"

namespace zant::engine_impl {

TimingCounter::TimingCounter() {
  // The first live counter would raise the system timer's resolution here and the last
  // one lower it again; Linux sleeps and clocks need no such request.
  ++_live;
  SetCapacity(_capacity);
}

TimingCounter::~TimingCounter() { --_live; }

void TimingCounter::SetCapacity(unsigned n) {
  _stamps.reset();
  const unsigned capacity = std::max(n, 10u);
  _stamps.reset(new (std::nothrow) uint32_t[capacity]());
  if (!_stamps) core::ReportFailure(core::failure_crash, true, __FILE__, __LINE__, "_stamps != NULL");
  _capacity = capacity;
  _index = 0;
}

void TimingCounter::Tick(uint32_t now) {
  if (_frames == 0) {
    _start = now;
    _frames = 1;
    return;
  }
  _index = (_index + 1) % _capacity;
  const uint32_t t = now - _start;
  const uint32_t oldest = _stamps[_index];  // 0 until the ring has wrapped
  _fps =
      t == oldest ? 0.0f : static_cast<float>(std::min(_frames, _capacity)) * 1000.0f / static_cast<float>(t - oldest);
  _stamps[_index] = t;
  ++_frames;
}

}  // namespace zant::engine_impl
