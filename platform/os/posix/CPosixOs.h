// The real OS primitives: CLOCK_MONOTONIC, nanosleep and clock_nanosleep to a deadline, SDL's message box, the POSIX
// file layer, the XDG folders, /proc/self/mountinfo and xdg-open.
#pragma once

#include <cstdint>

#include "platform/os/IPlatformOs.h"
#include "platform/os/posix/CPosixFiles.h"
#include "platform/os/posix/CProcessLauncher.h"

namespace zant::platform {

class CPosixOs final : public IPlatformOs {
public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  uint64_t NowUs() override;
  bool SleepUntilUs(uint64_t deadline_us) override;
  void ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) override;
  LocalTime GetLocalTime() override;
  std::FILE* OpenFile(const std::string& path, const std::string& mode) override;
  bool DeleteFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path) override;
  std::string ResolvePath(const std::string& path) override { return _files.Resolve(path); }
  bool IsFolder(const std::string& path) override;
  MakeFolderResult MakeFolder(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool IsWritableFolder(const std::string& path) override;
  bool ReplaceFile(const std::string& path, const void* data, std::size_t size, unsigned create_mode = 0666) override;
  bool SetCurrentFolder(const std::string& path) override;
  std::string GetCurrentFolder() override;
  std::string GetExecFolder() override;
  std::string GetAppsFolder() override;
  std::string GetWorkFolder() override;
  std::string GetDocsFolder() override;
  bool IsRemovableDrive(const std::string& path) override;
  bool ShellOpen(const std::string& target) override;

  // A monotonic time as wrapping milliseconds: the low 32 bits of the whole count.
  static uint32_t WrappingMs(int64_t seconds, int64_t nanoseconds);
  // A CLOCK_REALTIME reading as this time zone's calendar time.
  static LocalTime ToLocalTime(int64_t seconds, int64_t nanoseconds);

private:
  CPosixFiles _files;
  CProcessLauncher _launcher;
};

}  // namespace zant::platform
