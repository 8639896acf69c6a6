// The file and folder primitives both OS back ends share: POSIX calls on real paths,
// with every path taken through the case rule first (CCaseResolver).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/os/IPlatformOs.h"
#include "platform/os/posix/CCaseResolver.h"

namespace zant::platform {

// Where ReplaceFile is made to fail, so tests can show the old file survives each step.
enum class ReplaceFault { None, Write, Sync, Rename };

class CPosixFiles {
public:
  // Null when the path or the mode is empty or the open fails.
  std::FILE* OpenFile(const std::string& path, const std::string& mode);
  bool DeleteFile(const std::string& path);
  bool RenameFile(const std::string& from, const std::string& to);
  bool Exists(const std::string& path);
  bool IsFolder(const std::string& path);
  MakeFolderResult MakeFolder(const std::string& path);
  bool RemoveFolder(const std::string& path);
  bool IsWritableFolder(const std::string& path);
  bool ReplaceFile(const std::string& path, const void* data, std::size_t size, unsigned create_mode = 0666);
  bool SetCurrentFolder(const std::string& path);
  std::string GetCurrentFolder();

  // The path as the case rule finds it on disk.
  std::string Resolve(const std::string& path) { return _resolver.Resolve(path).path; }

  // Stays in force until set back to None.
  void SetReplaceFault(ReplaceFault fault) { _replace_fault = fault; }

  // The fopen mode for a caller's mode: without the Windows-only 'R', close-on-exec.
  static std::string FopenMode(const std::string& mode);

  // A rename that refuses to replace, for file systems without RENAME_NOREPLACE: a file
  // is linked to its new name and unlinked from the old one; a folder, which cannot be
  // linked, is renamed after a check that leaves a short race. Paths as they are.
  static bool RenameByLink(const std::string& from, const std::string& to);

private:
  bool WriteTemporary(int fd, const void* data, std::size_t size);

  CCaseResolver _resolver;
  ReplaceFault _replace_fault = ReplaceFault::None;
  // Names temporary files apart within this process.
  unsigned long _temporary_counter = 0;
};

}  // namespace zant::platform
