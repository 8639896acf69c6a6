// The five OS interfaces over plain stdio and the real file system, for tests of parts
// that only need files to work (log, streams, pak, XML). Folders, local time and
// failures are set by the test; shell opens and message boxes are only recorded.
// ScopedOsServices publishes one through the os:: accessors for its lifetime.
#pragma once

#include <string>
#include <vector>

#include "os/IOsIo.h"
#include "os/IOsKeyboard.h"
#include "os/IOsMouse.h"
#include "os/IOsRun.h"
#include "os/IOsSys.h"

namespace zant::test {

struct RecordedBox {
  int kind;
  std::string text;
  std::string caption;
};

class FakeOsServices : public IOsIo, public IOsRun, public IOsSys, public IOsMouse, public IOsKeyboard {
public:
  // IOsIo: stdio and POSIX calls on the paths as given.
  bool FileExists(const char* path) override;
  // The path as given: no case rule here.
  std::string ResolvePath(const char* path) override { return path ? path : ""; }
  std::FILE* OpenFile(const char* path, const char* mode) override;
  bool CloseFile(std::FILE* file) override;
  unsigned ReadFile(void* buffer, unsigned size, unsigned count, std::FILE* file) override;
  bool WriteString(const char* text, std::FILE* file) override;
  unsigned WriteFile(const void* data, unsigned size, unsigned count, std::FILE* file) override;
  bool Seek(std::FILE* file, long offset, int origin) override;
  long Tell(std::FILE* file) override;
  bool Flush(std::FILE* file) override;
  bool DeleteFile(const char* path) override;
  bool RenameFile(const char* from, const char* to) override;
  bool FolderExists(const char* path) override;
  bool CreateFolder(const char* base, const char* folder, std::string* out_name) override;
  bool RemoveFolder(const char* path) override;
  bool IsFolderWritable(const char* path) override;
  const std::string& GetExecFolder() override { return exec_folder; }
  const std::string& GetAppsFolder() override { return apps_folder; }
  const std::string& GetWorkFolder() override { return work_folder; }
  const std::string& GetDocsFolder() override { return docs_folder; }
  bool IsRemovableDrive(const char*) override { return removable; }
  bool SetCurrentFolder(const char* path) override;
  std::string GetCurrentFolder() override;
  bool ReplaceFile(const char* path, const void* data, unsigned size, unsigned create_mode = 0666) override;

  // IOsRun: recorded; answers open_result.
  bool OpenUrl(const std::string& target) override;
  bool OpenPath(const char* path) override;

  // IOsSys
  void GetLocalTime(SystemTime* time) override { *time = local_time; }
  void ShowMessage(int kind, const char* text, const char* caption) override;

  // IOsMouse
  int GetMouseSpeed() override { return mouse_speed; }
  void SetMouseSpeed(int speed) override { mouse_speed = speed; }
  bool IsLeftButtonPrimary() override { return true; }
  core::point GetCursorPos(window_handle, bool* inside) override;
  void SetCursorPos(window_handle, const core::point& position) override { cursor = position; }

  std::string exec_folder, apps_folder, work_folder, docs_folder;
  bool removable = false;
  SystemTime local_time{2026, 12, 3, 16, 9, 5, 7, 42};
  // When set, OpenFile with this mode letter ('r', 'w' or 'a') fails.
  char fail_open_mode = 0;
  // When set, ReplaceFile fails and leaves the old file alone.
  bool fail_replace = false;
  bool open_result = true;
  std::vector<std::string> opened;  // OpenUrl and OpenPath targets, in order
  std::vector<RecordedBox> boxes;
  int mouse_speed = 10;
  core::point cursor;
  bool cursor_inside = true;
};

class ScopedOsServices {
public:
  ScopedOsServices();
  ~ScopedOsServices();
  ScopedOsServices(const ScopedOsServices&) = delete;
  ScopedOsServices& operator=(const ScopedOsServices&) = delete;

  FakeOsServices& os() { return _os; }
  FakeOsServices* operator->() { return &_os; }

private:
  FakeOsServices _os;
  bool _alive = true;
};

}  // namespace zant::test
