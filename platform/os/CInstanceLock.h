// Keeps a second copy of the program from running: an exclusive flock on a lock file in
// the user's runtime folder ($XDG_RUNTIME_DIR), else in the user's cache folder under
// the product's name. The lock lives as long as the open file, so it ends with the
// process however that ends; the file itself is never removed.
#pragma once

#include <string>

namespace zant::platform {

enum class InstanceLockResult { Acquired, HeldByAnother, Failed };

class CInstanceLock {
public:
  // `product` names the folder under the cache home when there is no runtime folder.
  explicit CInstanceLock(std::string product = "quillomar");
  ~CInstanceLock();
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;

  // Takes the lock called `name` (letters, digits, '_', '.', '-' only; anything else is
  // Failed). A lock this object already holds is released first.
  InstanceLockResult Acquire(const std::string& name);
  void Release();
  bool IsHeld() const { return _fd >= 0; }

  // Where the lock file for `name` lies; empty when no folder can be had or the name
  // is refused. Creates nothing.
  std::string LockFilePath(const std::string& name) const;

  static bool IsValidName(const std::string& name);

private:
  std::string _product;
  int _fd = -1;
};

}  // namespace zant::platform
