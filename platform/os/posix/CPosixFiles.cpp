/*
 * Carries out file and folder operations as POSIX calls on paths the case resolver has first
 * matched to the names on disk. An operation that changes what a folder holds also drops the
 * cached listings this makes stale, so the next lookup reads the disk again. Replacing a file
 * takes the most steps: the data goes to a temporary file in the same folder, is synced and is
 * then renamed over the target, so the old file stays whole until the new one is complete.
 */
#include "platform/os/posix/CPosixFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#ifndef RENAME_NOREPLACE
// The kernel's flag, for C library headers that do not define it. The call itself goes through
// syscall and needs no library wrapper.
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace zant::platform {
namespace {

// Splits a resolved path into its folder ("." for none) and its last name.
void SplitLast(const std::string& path, std::string& folder, std::string& name) {
  // "/a" splits into "/" and "a"; "a/" leaves an empty name, which ReplaceFile refuses.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A rename is a change to the folder, so it is only sure to outlast a power loss once the folder
// itself has been synced.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // best effort: the rename itself has already succeeded
  close(fd);
}

}  // namespace

bool CPosixFiles::RenameByLink(const std::string& from, const std::string& to) {
  // link fails when the new name is taken, which is what keeps this from replacing a file.
  if (link(from.c_str(), to.c_str()) == 0) {
    if (unlink(from.c_str()) == 0) return true;
    // Taking the new link back may change errno, so the first error is saved for the caller.
    const int error = errno;
    unlink(to.c_str());
    errno = error;
    return false;
  }
  // Folders cannot be hard-linked; check and rename, which leaves a short race.
  struct stat info {};
  // The order matters: EPERM is link's error and must be read before later calls overwrite errno,
  // while ENOENT is lstat's and means the name is free. lstat also sees a dangling link as taken.
  if (errno == EPERM && IsDirectory(from) && lstat(to.c_str(), &info) != 0 && errno == ENOENT) {
    return rename(from.c_str(), to.c_str()) == 0;
  }
  return false;
}

std::string CPosixFiles::FopenMode(const std::string& mode) {
  std::string out;
  for (char c : mode) {
    if (c != 'R') out += c;
  }
  // glibc's extension: O_CLOEXEC, so a launched browser inherits no open file.
  if (out.find('e') == std::string::npos) {
    // A ',' starts glibc's ccs= option, so the 'e' goes in front of it: "rR" gives "re" and
    // "rb,ccs=UTF-8" gives "rbe,ccs=UTF-8".
    const size_t options = out.find(',');
    out.insert(options == std::string::npos ? out.size() : options, 1, 'e');
  }
  return out;
}

std::FILE* CPosixFiles::OpenFile(const std::string& path, const std::string& mode) {
  if (path.empty() || mode.empty()) return nullptr;
  const ResolvedPath resolved = _resolver.Resolve(path);
  std::FILE* file = std::fopen(resolved.path.c_str(), FopenMode(mode).c_str());
  // The open may have created a file that the cached listing does not hold yet.
  if (file != nullptr && !resolved.exists) _resolver.ForgetParentOf(resolved.path);
  return file;
}

bool CPosixFiles::DeleteFile(const std::string& path) {
  if (path.empty()) return false;
  const std::string resolved = Resolve(path);
  if (unlink(resolved.c_str()) != 0) return false;
  _resolver.ForgetParentOf(resolved);
  return true;
}

bool CPosixFiles::RenameFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty()) return false;
  const std::string source = Resolve(from);
  const std::string target = Resolve(to);
  // Asked before the rename, as the source path names nothing afterwards.
  const bool folder = IsDirectory(source);
  bool renamed = syscall(SYS_renameat2, AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
  // These errors can mean that the kernel or the file system lacks the flag. Others, such as
  // EEXIST for a taken target, are refusals and stand.
  if (!renamed && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
    renamed = RenameByLink(source, target);
  }
  if (!renamed) return false;
  _resolver.ForgetParentOf(source);
  _resolver.ForgetParentOf(target);
  // Listings at and below the moved folder are keyed by its old path.
  if (folder) _resolver.ForgetTree(source);
  return true;
}

bool CPosixFiles::Exists(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  return stat(Resolve(path).c_str(), &info) == 0;
}

bool CPosixFiles::IsFolder(const std::string& path) { return !path.empty() && IsDirectory(Resolve(path)); }

MakeFolderResult CPosixFiles::MakeFolder(const std::string& path) {
  if (path.empty()) return MakeFolderResult::Failed;
  const std::string resolved = Resolve(path);
  if (mkdir(resolved.c_str(), 0777) == 0) {
    _resolver.ForgetParentOf(resolved);
    return MakeFolderResult::Created;
  }
  // mkdir also gives EEXIST when a plain file has the name, so AlreadyExists does not promise a
  // folder.
  return errno == EEXIST ? MakeFolderResult::AlreadyExists : MakeFolderResult::Failed;
}

bool CPosixFiles::RemoveFolder(const std::string& path) {
  if (path.empty()) return false;
  const std::string resolved = Resolve(path);
  if (rmdir(resolved.c_str()) != 0) return false;
  _resolver.ForgetParentOf(resolved);
  _resolver.ForgetTree(resolved);
  return true;
}

bool CPosixFiles::IsWritableFolder(const std::string& path) {
  if (path.empty()) return false;
  const std::string resolved = Resolve(path);
  return IsDirectory(resolved) && access(resolved.c_str(), W_OK | X_OK) == 0;
}

// Takes over fd and closes it on every way out: through fclose once fdopen has succeeded, through
// close otherwise.
bool CPosixFiles::WriteTemporary(int fd, const void* data, std::size_t size) {
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    return false;
  }
  bool ok = true;
  if (_replace_fault == ReplaceFault::Write) {
    // Half the data reaches the file, as when a disk fills up mid-write.
    std::fwrite(data, 1, size / 2, file);
    ok = false;
  } else if (size > 0 && std::fwrite(data, 1, size, file) != size) {
    ok = false;
  }
  // The flush hands stdio's buffer to the kernel; fsync writes out only what the kernel already
  // has.
  ok = ok && std::fflush(file) == 0;
  ok = ok && _replace_fault != ReplaceFault::Sync && fsync(fileno(file)) == 0;
  // fclose reports a delayed write error too.
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

bool CPosixFiles::ReplaceFile(const std::string& path, const void* data, std::size_t size, unsigned create_mode) {
  if (path.empty() || (data == nullptr && size > 0)) return false;
  const std::string target = Resolve(path);
  std::string folder;
  std::string name;
  SplitLast(target, folder, name);
  if (name.empty()) return false;

  // A hidden name beside the target, so the rename never crosses a file system. The
  // name is cut so that a long target still leaves room for the suffix.
  const std::string stem = folder + "/." + name.substr(0, 200) + ".tmp-" + std::to_string(getpid()) + "-";
  std::string temporary;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = stem + std::to_string(_temporary_counter++);
    // O_EXCL fails with EEXIST if the name is in use, and the next counter value is tried, up to
    // 100 times. Any other error ends the replacement before the target is touched.
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, create_mode & 07777);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  struct stat old_info {};
  if (stat(target.c_str(), &old_info) == 0 && S_ISREG(old_info.st_mode)) {
    fchmod(fd, old_info.st_mode & 07777);  // the replacement keeps the file's permissions
  }
  bool ok = WriteTemporary(fd, data, size);
  // rename swaps the name in one step, so a reader opens either the old file or the new one and
  // never a half-written one.
  ok = ok && _replace_fault != ReplaceFault::Rename && rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  _resolver.ForgetFolder(folder);
  if (ok) SyncFolder(folder);
  return ok;
}

bool CPosixFiles::SetCurrentFolder(const std::string& path) {
  if (path.empty() || chdir(Resolve(path).c_str()) != 0) return false;
  _resolver.ForgetAll();
  return true;
}

std::string CPosixFiles::GetCurrentFolder() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

}  // namespace zant::platform
