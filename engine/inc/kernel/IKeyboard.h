// The polled keyboard (kernel::keyboard).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IKeyboard {
public:
  virtual ~IKeyboard() = default;
};

}  // namespace zant
