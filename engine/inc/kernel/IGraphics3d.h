// The graphics device's 3D operations (kernel::graphics3d): the 3D scene library's device,
// whose video driver draws through the engine's graphics device.
#pragma once

namespace irr {
class IrrlichtDevice;
}

namespace zant {

class IGraphics3d {
public:
  // The device (no new reference), or null without one.
  virtual irr::IrrlichtDevice* GetDevice() { return nullptr; }
  // Once a frame, from the frame loop: lets the 3D device run its own timers. Without a
  // device there is nothing to run.
  virtual void RunDevice() {}

  virtual ~IGraphics3d() = default;
};

}  // namespace zant
