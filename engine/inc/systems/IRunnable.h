// What the frame loop drives: the application object, a scene, a widget. The loop
// calls Start once when a run begins, then each frame ProcessInput (while the window is
// active), Update and Render, and Stop when the run ends normally. The window
// notifications answer whether they were handled.
#pragma once

#include "gui/IInputable.h"
#include "gui/IRenderable.h"
#include "gui/IUpdatable.h"

namespace zant {

// ProcessInput, Update and Render come from the three roles.
class IRunnable : public IInputable, public IUpdatable, public IRenderable {
public:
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
