// The graphics device (kernel::graphics).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IGraphics {
public:
  virtual ~IGraphics() = default;
};

}  // namespace zant
