// The operating-system primitives the engine's OS services stand on: a wrapping
// millisecond clock, sleep, message box, local time, files and folders, the user's
// folders and the desktop's "open". Created by CreateOs (platform/Backends.h); the caller
// owns it. Main thread only.
//
// Paths are UTF-8 bytes. Every path that enters is taken with '\' as '/', and when it
// does not exist as spelt it is matched folder by folder, ignoring ASCII case, against
// what is on disk; components that do not exist stay as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/os/IPlatformClock.h"

namespace zant::platform {

enum class MessageBoxIcon { Information, Warning, Error };

struct LocalTime {
  int year = 0;
  int month = 0;        // 1..12
  int day_of_week = 0;  // 0 = Sunday
  int day = 0;          // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};

enum class MakeFolderResult { Created, AlreadyExists, Failed };

// NowMs and SleepMs come from IPlatformClock.
class IPlatformOs : public IPlatformClock {
public:
  // Blocks until dismissed only where a person can dismiss it: never in the headless back
  // end, never when CI is set, no display is known or boxes are switched off; then it is
  // one stderr line, "caption: text".
  virtual void ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) = 0;
  virtual LocalTime GetLocalTime() = 0;

  // --- Files (stdio; opened close-on-exec; a Windows-only 'R' in the mode is ignored).
  virtual std::FILE* OpenFile(const std::string& path, const std::string& mode) = 0;
  // Files only: a folder is not deleted.
  virtual bool DeleteFile(const std::string& path) = 0;
  // Fails, changing nothing, when the target exists.
  virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
  // A file or a folder.
  virtual bool Exists(const std::string& path) = 0;
  // The path by the case rule: as found on disk, or as written (with '/') where nothing
  // matches. For code that hands a path to a library that opens the file itself.
  virtual std::string ResolvePath(const std::string& path) = 0;
  virtual bool IsFolder(const std::string& path) = 0;
  virtual MakeFolderResult MakeFolder(const std::string& path) = 0;
  virtual bool RemoveFolder(const std::string& path) = 0;
  // A directory this process may write into.
  virtual bool IsWritableFolder(const std::string& path) = 0;
  // The whole file replaced, or left as it was: a temporary file in the same folder is
  // written, flushed, synced and renamed over the target.
  // create_mode: the permissions of a file the call creates (before the umask); a file
  // that exists keeps its own.
  virtual bool ReplaceFile(const std::string& path, const void* data, std::size_t size,
                           unsigned create_mode = 0666) = 0;
  virtual bool SetCurrentFolder(const std::string& path) = 0;
  virtual std::string GetCurrentFolder() = 0;

  // --- Folders, without a trailing separator; empty when one cannot be had.
  virtual std::string GetExecFolder() = 0;
  // The installation prefix.
  virtual std::string GetAppsFolder() = 0;
  // Per-user application data, created when missing.
  virtual std::string GetWorkFolder() = 0;
  // The user's documents, created when missing.
  virtual std::string GetDocsFolder() = 0;
  virtual bool IsRemovableDrive(const std::string& path) = 0;

  // --- The desktop's handler for a URL or a path: started without a shell and never
  // waited for. True when it could be started.
  virtual bool ShellOpen(const std::string& target) = 0;
};

}  // namespace zant::platform
