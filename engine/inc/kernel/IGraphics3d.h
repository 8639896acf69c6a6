// The graphics device's 3D operations (kernel::graphics3d).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IGraphics3d {
public:
  // Once a frame, from the frame loop: lets the 3D device run its own timers. Without a
  // device there is nothing to run.
  virtual void RunDevice() {}

  virtual ~IGraphics3d() = default;
};

}  // namespace zant
