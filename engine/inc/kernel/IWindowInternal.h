// The window's operations for the other kernel parts (kernel::window_internal).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IWindowInternal {
public:
  virtual ~IWindowInternal() = default;
};

}  // namespace zant
