// The OS primitives for tests: a clock that moves only when told (SleepMs advances it at
// once), message boxes recorded and written as one stderr line, real file operations
// (tests point them at temporary folders) with injectable faults, and the user's folders,
// the removable flag, the local time and shell opens all set or recorded by the test.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/os/IPlatformOs.h"
#include "platform/os/posix/CPosixFiles.h"

namespace zant::platform {

struct RecordedMessageBox {
  MessageBoxIcon icon;
  std::string caption;
  std::string text;
};

class CHeadlessOs final : public IPlatformOs {
public:
  explicit CHeadlessOs(uint32_t start_ms = 0) : _now_ms(start_ms) {}

  uint32_t NowMs() override { return _now_ms; }
  void SleepMs(uint32_t ms) override { Advance(ms); }
  void ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) override;
  LocalTime GetLocalTime() override { return _local_time; }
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
  std::string GetExecFolder() override { return _exec_folder; }
  std::string GetAppsFolder() override { return _apps_folder; }
  // Created when missing, as the real ones are.
  std::string GetWorkFolder() override;
  std::string GetDocsFolder() override;
  bool IsRemovableDrive(const std::string& path) override;
  // Records the target and answers true; nothing is started.
  bool ShellOpen(const std::string& target) override;

  void Advance(uint32_t ms) { _now_ms += ms; }  // wraps as the real clock does
  const std::vector<RecordedMessageBox>& MessageBoxes() const { return _boxes; }

  // The folders answer empty until set.
  void SetExecFolder(const std::string& folder) { _exec_folder = folder; }
  void SetAppsFolder(const std::string& folder) { _apps_folder = folder; }
  void SetWorkFolder(const std::string& folder) { _work_folder = folder; }
  void SetDocsFolder(const std::string& folder) { _docs_folder = folder; }
  // What IsRemovableDrive answers for every path.
  void SetRemovableDrive(bool removable) { _removable = removable; }
  void SetLocalTime(const LocalTime& time) { _local_time = time; }
  const std::vector<std::string>& ShellOpens() const { return _shell_opens; }

  // ReplaceFile fails at this step until set back to ReplaceFault::None.
  void SetReplaceFault(ReplaceFault fault) { _files.SetReplaceFault(fault); }
  // IsWritableFolder answers false for these folders (as spelt here, without a trailing
  // '/'), whatever the permissions say: tests run as root, who may write anywhere.
  void SetUnwritableFolders(std::set<std::string> folders) { _unwritable = std::move(folders); }

private:
  uint32_t _now_ms;
  std::vector<RecordedMessageBox> _boxes;
  CPosixFiles _files;
  std::string _exec_folder;
  std::string _apps_folder;
  std::string _work_folder;
  std::string _docs_folder;
  bool _removable = false;
  LocalTime _local_time;
  std::vector<std::string> _shell_opens;
  std::set<std::string> _unwritable;
};

}  // namespace zant::platform
