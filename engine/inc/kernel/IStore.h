// The save-folder store (kernel::store): where profiles, config and the log are written.
// The folder answered always ends in a separator; an impossible folder is fatal.
#pragma once

namespace zant {

class IStore {
public:
  // The save folder for the configured mode.
  virtual const char* GetSaveFolder() = 0;
  virtual const char* GetSaveFolder(int mode) = 0;
  // The folder once resolved, else empty; never resolves (safe inside a failure raised
  // while resolving).
  virtual const char* GetKnownSaveFolder() const = 0;
  virtual ~IStore() = default;
};

}  // namespace zant
