// The polled mouse (kernel::mouse).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IMouse {
public:
  virtual ~IMouse() = default;
};

}  // namespace zant
