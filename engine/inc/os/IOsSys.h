// OS system facts and time (os::sys).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IOsSys {
public:
  virtual ~IOsSys() = default;
};

}  // namespace zant
