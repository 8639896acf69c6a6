// The pak file system: archive entries and loose files (kernel::fs).
// Its operations arrive with the part that implements it; until then it is only a name
// that the accessors and the kernel start-up can hold.
#pragma once

namespace zant {

class IFileSystem {
public:
  virtual ~IFileSystem() = default;
};

}  // namespace zant
