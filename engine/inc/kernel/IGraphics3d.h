// The graphics device's 3D operations (kernel::graphics3d).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IGraphics3d {
public:
  virtual ~IGraphics3d() = default;
};

}  // namespace zant
