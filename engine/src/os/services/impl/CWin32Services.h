// Runs on the platform's POSIX (and SDL2) primitives or a fake platform; no Win32 is involved.
// The OS services over the platform's primitive operations. The rules the engine relies
// on live here (folder caches, the CreateFolder walk, the writable rule, what may be
// opened), so every one of them can be tested against a fake platform.
#pragma once

#include <memory>
#include <string>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/Backend.h"
#include "os/services/IOsServicesProvider.h"
#include "platform/os/IPlatformOs.h"

namespace zant::os_impl {

class CWin32Services : public IOsIo,
                       public IOsRun,
                       public IOsSys,
                       public IOsMouse,
                       public IOsKeyboard,
                       public core::singleton_provider<CWin32Services, IOsServicesProvider>,
                       public core::singleton<CWin32Services> {
public:
  // Without message_boxes a message is written as one stderr line instead (a box needs a
  // display).
  explicit CWin32Services(std::unique_ptr<platform::IPlatformOs> platform, bool message_boxes = true);
  ~CWin32Services() override;

  // IOsIo
  bool FileExists(const char* path) override;
  std::string ResolvePath(const char* path) override;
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
  const std::string& GetExecFolder() override;
  const std::string& GetAppsFolder() override;
  const std::string& GetWorkFolder() override;
  const std::string& GetDocsFolder() override;
  bool IsRemovableDrive(const char* path) override;
  bool SetCurrentFolder(const char* path) override;
  std::string GetCurrentFolder() override;
  bool ReplaceFile(const char* path, const void* data, unsigned size, unsigned create_mode = 0666) override;

  // IOsRun
  bool OpenUrl(const std::string& target) override;
  bool OpenPath(const char* path) override;

  // IOsSys
  void GetLocalTime(SystemTime* time) override;
  void ShowMessage(int kind, const char* text, const char* caption) override;

  // IOsMouse; a window_handle is a platform::IPlatformWindow*.
  int GetMouseSpeed() override;
  void SetMouseSpeed(int speed) override;
  bool IsLeftButtonPrimary() override;
  core::point GetCursorPos(window_handle window, bool* inside) override;
  void SetCursorPos(window_handle window, const core::point& position) override;

  // IOsServicesProvider
  core::singleton_ptr<IOsIo> GetIo() override;
  core::singleton_ptr<IOsRun> GetRun() override;
  core::singleton_ptr<IOsSys> GetSys() override;
  core::singleton_ptr<IOsMouse> GetMouse() override;
  core::singleton_ptr<IOsKeyboard> GetKeyboard() override;

private:
  // Answers cache, filling it from fetch on first use; an empty answer is fatal with
  // failure_text.
  const std::string& CachedFolder(std::string& cache, std::string (platform::IPlatformOs::*fetch)(),
                                  const char* failure_text);

  std::unique_ptr<platform::IPlatformOs> _platform;
  bool _message_boxes = true;
  std::string _exec_folder;
  std::string _apps_folder;
  std::string _work_folder;
  std::string _docs_folder;
  // Only stored: the game never changes the desktop's own mouse settings.
  int _mouse_speed = 10;
};

// Creates the OS services singleton over platform (owned from here on); the empty value
// when platform is null or no object could be made.
core::singleton_ptr<IOsServicesProvider> CreateOsServices(std::unique_ptr<platform::IPlatformOs> platform,
                                                          bool message_boxes = true);
// The services a program on backend gets. Files, folders and the clock are the real ones
// on both (tools and tests work on real, temporary folders); Headless shows no message
// box but writes its line to stderr.
core::singleton_ptr<IOsServicesProvider> CreateOsServices(Backend backend);

}  // namespace zant::os_impl
