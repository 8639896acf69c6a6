// What the frame loop drives: the application object, a scene, a widget. The loop
// calls Start once when a run begins, then each frame ProcessInput (while the window is
// active), Update and Render, and Stop when the run ends normally. The window
// notifications answer whether they were handled.
#pragma once

namespace zant {

class IRunnable {
public:
  // The per-frame input step; dt in seconds.
  virtual void ProcessInput(float dt) = 0;
  // Advance by dt seconds; false asks the driver to stop (the loop closes the window).
  virtual bool Update(float dt) = 0;
  virtual void Render() = 0;

  virtual void Start() = 0;
  virtual void Stop() = 0;
  // The window became active, lost activation, is asked to close (false refuses when
  // this answer decides), the graphics device was reset and its resources recreated.
  virtual bool OnActivate() = 0;
  virtual bool OnDeactivate() = 0;
  virtual bool OnClose() = 0;
  virtual bool OnDeviceRestored() = 0;

  virtual ~IRunnable() = default;
};

}  // namespace zant
