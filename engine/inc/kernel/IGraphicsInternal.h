// The graphics device's operations for the engine (kernel::graphics_internal).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IGraphicsInternal {
public:
  virtual ~IGraphicsInternal() = default;
};

}  // namespace zant
