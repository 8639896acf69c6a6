// engine_smoke's runnable: one label on the cleared screen. Says "ready" once the first
// frame is on the screen, writes one Warning entry at a chosen frame (and says "warned"),
// and asks to stop after a given number of frames.
#pragma once

#include <memory>
#include <ostream>

#include "systems/IRunnable.h"

namespace zant {
class CLabel;
}

namespace zant::demo {

class SmokeApp final : public IRunnable {
public:
  // frames 0: until the window closes; warn_at 0: never.
  SmokeApp(unsigned frames, unsigned warn_at, std::ostream& out);
  ~SmokeApp() override;

  void ProcessInput(float) override {}
  bool Update(float dt) override;
  void Render() override;
  void Start() override;
  void Stop() override;
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }

private:
  unsigned _frames;
  unsigned _warn_at;
  std::ostream& _out;
  unsigned _updates = 0;
  std::unique_ptr<CLabel> _label;
};

}  // namespace zant::demo
