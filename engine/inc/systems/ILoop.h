// The frame loop (engine::loop): owns the message pump, paces frames and keeps the
// engine's frame clock. Everything the game does happens inside the calls it makes to
// the runnable handed to Run. Main thread only; a fatal engine error inside a frame
// ends the run with state 3.
#pragma once

#include <memory>

namespace zant {

class IRunnable;

class ILoop {
public:
  // Runs frames until the quit message; answers 1 when the runnable asked to stop (or
  // the run was refused), 2 when quit from outside, 3 after a fatal engine error.
  virtual int Run(std::shared_ptr<IRunnable> app) = 0;
  virtual int Run(IRunnable* app) = 0;
  // One paced frame for a host that owns the message loop; a null app ends the run.
  virtual int RunFrame(IRunnable* app) = 0;

  // 0 or less: no limit.
  virtual void SetFps(float fps) = 0;
  virtual float GetFps() const = 0;
  virtual float GetRealFps() const = 0;
  // Frames ticked so far; 0 before the first frame.
  virtual unsigned GetFrameNumber() const = 0;
  // The loop clock every game timer reads.
  virtual int GetTimeMs() const = 0;
  virtual float GetTime() const = 0;
  // The time step handed to the runnable this frame, in seconds.
  virtual float GetFrameTime() const = 0;
  // Seconds between the two newest frames, not capped.
  virtual float GetLastFrameDuration() const = 0;

  virtual void ShowDebugInfo(bool show) = 0;
  virtual bool IsDebugInfoShown() const = 0;

  // Unused slots that do nothing.
  virtual void Reserved14(int value) = 0;
  virtual bool Reserved15() = 0;

  // Frames go on while the window is inactive.
  virtual void SetRunInBackground(bool run) = 0;
  virtual bool IsRunInBackground() const = 0;

  virtual ~ILoop() = default;
};

}  // namespace zant
