// The dialog demo's frame loop as engine::loop: it only answers the frame time the demo
// sets (1/60 s, or 0 while the picture is held), which the dialog's transitions read.
#pragma once

#include <memory>

#include "systems/ILoop.h"

namespace zant::demo {

class DemoLoop : public ILoop {
public:
  int Run(std::shared_ptr<IRunnable>) override { return 1; }
  int Run(IRunnable*) override { return 1; }
  int RunFrame(IRunnable*) override { return 1; }
  void SetFps(float) override {}
  float GetFps() const override { return 60.0f; }
  float GetRealFps() const override { return 60.0f; }
  unsigned GetFrameNumber() const override { return frame; }
  int GetTimeMs() const override { return static_cast<int>(time * 1000.0f); }
  float GetTime() const override { return time; }
  float GetFrameTime() const override { return frame_time; }
  float GetLastFrameDuration() const override { return frame_time; }
  void ShowDebugInfo(bool) override {}
  bool IsDebugInfoShown() const override { return false; }
  void Reserved14(int) override {}
  bool Reserved15() override { return false; }
  void SetRunInBackground(bool) override {}
  bool IsRunInBackground() const override { return true; }

  // A new frame of `dt` seconds.
  void Tick(float dt) {
    frame_time = dt;
    time += dt;
    ++frame;
  }

  unsigned frame = 0;
  float time = 0.0f;
  float frame_time = 0.0f;
};

}  // namespace zant::demo
