// OS mouse: cursor position, speed and buttons (os::mouse).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IOsMouse {
public:
  virtual ~IOsMouse() = default;
};

}  // namespace zant
