// The OS primitives on data: a clock that moves only when told (SleepMs advances it at
// once), and message boxes recorded and written as one stderr line.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/os/IPlatformOs.h"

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
  LocalTime GetLocalTime() override;
  std::FILE* OpenFile(const std::string& path, const std::string& mode) override;
  bool DeleteFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  bool Exists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  MakeFolderResult MakeFolder(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool IsWritableFolder(const std::string& path) override;
  bool ReplaceFile(const std::string& path, const void* data, std::size_t size) override;
  bool SetCurrentFolder(const std::string& path) override;
  std::string GetCurrentFolder() override;
  std::string GetExecFolder() override;
  std::string GetAppsFolder() override;
  std::string GetWorkFolder() override;
  std::string GetDocsFolder() override;
  bool IsRemovableDrive(const std::string& path) override;
  bool ShellOpen(const std::string& target) override;

  void Advance(uint32_t ms) { _now_ms += ms; }  // wraps as the real clock does
  const std::vector<RecordedMessageBox>& MessageBoxes() const { return _boxes; }

private:
  uint32_t _now_ms;
  std::vector<RecordedMessageBox> _boxes;
};

}  // namespace zant::platform
