#include "platform/os/CInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/os/posix/UserFolders.h"

namespace zant::platform {

CInstanceLock::CInstanceLock(std::string product) : _product(std::move(product)) {}

CInstanceLock::~CInstanceLock() { Release(); }

bool CInstanceLock::IsValidName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

std::string CInstanceLock::LockFilePath(const std::string& name) const {
  if (!IsValidName(name)) return {};
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return WithoutTrailingSlash(runtime) + "/" + name + ".lock";
  // Never a shared folder such as /tmp: another user could take the name first.
  if (!IsValidName(_product)) return {};
  const std::string cache = CacheHomeFolder();
  if (cache.empty()) return {};
  return cache + "/" + _product + "/" + name + ".lock";
}

InstanceLockResult CInstanceLock::Acquire(const std::string& name) {
  Release();
  const std::string path = LockFilePath(name);
  if (path.empty()) return InstanceLockResult::Failed;
  if (!MakeFolderPath(path.substr(0, path.rfind('/')), 0700)) return InstanceLockResult::Failed;

  // Close-on-exec: a browser started from the game must not keep the lock alive.
  const int fd = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return InstanceLockResult::Failed;
  int locked;
  do {
    locked = flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? InstanceLockResult::HeldByAnother : InstanceLockResult::Failed;
  }
  _fd = fd;
  return InstanceLockResult::Acquired;
}

void CInstanceLock::Release() {
  if (_fd < 0) return;
  close(_fd);  // ends the lock; the file stays, so no other process loses its hold
  _fd = -1;
}

}  // namespace zant::platform
