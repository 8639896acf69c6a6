// OS keyboard (os::keyboard): published for symmetry; it has no operations.
#pragma once

namespace zant {

class IOsKeyboard {
public:
  virtual ~IOsKeyboard() = default;
};

}  // namespace zant
