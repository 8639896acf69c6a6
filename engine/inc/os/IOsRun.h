// OS shell, processes and message boxes (os::run).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IOsRun {
public:
  virtual ~IOsRun() = default;
};

}  // namespace zant
