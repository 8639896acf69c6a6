// The loop demo's plain runnable: clears the screen to one colour, says "ready" once the
// first frame has been presented and asks to stop after a given number of frames.
#pragma once

#include <cstdint>
#include <ostream>

#include "systems/IRunnable.h"

namespace zant::demo {

class PlainApp final : public IRunnable {
public:
  // colour: RGB.
  PlainApp(unsigned frames, uint32_t colour, std::ostream& out) : _frames(frames), _colour(colour), _out(out) {}

  void ProcessInput(float) override {}
  bool Update(float dt) override;
  void Render() override;
  void Start() override {}
  void Stop() override {}
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }

  unsigned Presented() const { return _presented; }

private:
  unsigned _frames;
  uint32_t _colour;
  std::ostream& _out;
  unsigned _updates = 0;
  unsigned _presented = 0;  // frames whose Render ran, so presented by the next Update
};

}  // namespace zant::demo
