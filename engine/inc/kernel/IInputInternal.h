// Input devices' per-frame operations for the frame loop (kernel::input_internal).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IInputInternal {
public:
  virtual ~IInputInternal() = default;
};

}  // namespace zant
