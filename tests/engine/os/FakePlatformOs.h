// A platform whose files and folders are real (tests give it paths inside a temporary
// folder) and whose user folders, writable answers, removable drives, launches, clock
// and message boxes are set by the test. Every primitive call is recorded, so a test
// can show that a request never reached the platform.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/os/IPlatformOs.h"

namespace zant::test {

struct RecordedPlatformBox {
  platform::MessageBoxIcon icon;
  std::string caption;
  std::string text;
};

class FakePlatformOs : public platform::IPlatformOs {
public:
  uint32_t NowMs() override { return now_ms; }
  void SleepMs(uint32_t ms) override { now_ms += ms; }
  void ShowMessageBox(platform::MessageBoxIcon icon, const std::string& caption, const std::string& text) override;
  platform::LocalTime GetLocalTime() override { return local_time; }

  std::FILE* OpenFile(const std::string& path, const std::string& mode) override;
  bool DeleteFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path) override;
  // The path as given.
  std::string ResolvePath(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  platform::MakeFolderResult MakeFolder(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  // A real folder that is not listed in not_writable.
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

  std::string exec_folder, apps_folder, work_folder, docs_folder;
  std::set<std::string> not_writable;
  bool removable = false;
  bool shell_result = true;
  uint32_t now_ms = 0;
  platform::LocalTime local_time{2026, 12, 3, 16, 9, 5, 7, 42};

  std::vector<std::string> calls;        // "<operation> <argument>", every primitive
  std::vector<std::string> made;         // MakeFolder paths, in order
  std::vector<std::string> shell_opens;  // ShellOpen targets, in order
  std::vector<RecordedPlatformBox> boxes;
};

}  // namespace zant::test
