// A frame loop double whose frame number and frame time the test sets; ScopedFakeLoop
// publishes it through engine::loop for its lifetime. Nothing else is meaningful.
#pragma once

#include <memory>

#include "systems/ILoop.h"
#include "systems/engine.h"

namespace zant::test {

// Stands in for the frame loop with a frame number and frame time that hold still until the test
// changes them. The Run calls return 1 without touching the runnable, so no frame passes by
// itself. ScopedFakeLoop owns one such loop and publishes it through engine::loop.
class FakeLoop : public ILoop {
public:
  int Run(std::shared_ptr<IRunnable>) override { return 1; }
  int Run(IRunnable*) override { return 1; }
  int RunFrame(IRunnable*) override { return 1; }
  void SetFps(float) override {}
  float GetFps() const override { return 0.0f; }
  float GetRealFps() const override { return 0.0f; }
  unsigned GetFrameNumber() const override { return frame; }
  int GetTimeMs() const override { return 0; }
  float GetTime() const override { return 0.0f; }
  float GetFrameTime() const override { return frame_time; }
  float GetLastFrameDuration() const override { return 0.0f; }
  void ShowDebugInfo(bool) override {}
  bool IsDebugInfoShown() const override { return false; }
  void Reserved14(int) override {}
  bool Reserved15() override { return false; }
  void SetRunInBackground(bool) override {}
  bool IsRunInBackground() const override { return false; }

  unsigned frame = 0;
  float frame_time = 0.0f;
};

class ScopedFakeLoop {
public:
  // Hands out the addresses of both members, so the object has to stay in place until the
  // destructor resets the accessor.
  ScopedFakeLoop() { engine::loop.Set({&_loop, &_alive}); }
  ~ScopedFakeLoop() { engine::loop.Reset(); }
  ScopedFakeLoop(const ScopedFakeLoop&) = delete;
  ScopedFakeLoop& operator=(const ScopedFakeLoop&) = delete;

  // Advances the number alone; frame_time keeps the value the test gave it.
  void NextFrame() { ++_loop.frame; }
  FakeLoop* operator->() { return &_loop; }

private:
  FakeLoop _loop;
  bool _alive = true;
};

}  // namespace zant::test
