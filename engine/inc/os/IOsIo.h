// OS files and folders (os::io).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IOsIo {
public:
  virtual ~IOsIo() = default;
};

}  // namespace zant
