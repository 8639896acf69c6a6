// os::io for the command-line tools: stdio and POSIX calls on the paths as given. Only
// the file operations the file system uses do anything; the rest answer failure.
#pragma once

#include "os/IOsIo.h"

namespace zant::zpak {

// Gives the pak reader just enough of an operating system to open, read and query files. The calls
// that would delete, rename, replace or create things on disk refuse without touching it, so a
// caller has to handle false rather than expect an effect. The object keeps no state between
// calls.
class StdioIo : public IOsIo {
public:
  bool FileExists(const char* path) override;
  std::FILE* OpenFile(const char* path, const char* mode) override;
  bool CloseFile(std::FILE* file) override;
  unsigned ReadFile(void* buffer, unsigned size, unsigned count, std::FILE* file) override;
  bool WriteString(const char* text, std::FILE* file) override;
  unsigned WriteFile(const void* data, unsigned size, unsigned count, std::FILE* file) override;
  bool Seek(std::FILE* file, long offset, int origin) override;
  long Tell(std::FILE* file) override;
  bool Flush(std::FILE* file) override;
  bool DeleteFile(const char*) override { return false; }
  bool RenameFile(const char*, const char*) override { return false; }
  bool FolderExists(const char* path) override;
  bool CreateFolder(const char*, const char*, std::string*) override { return false; }
  bool RemoveFolder(const char*) override { return false; }
  bool IsFolderWritable(const char*) override { return false; }
  // The folder getters return references, so they need a string that lives as long as this object;
  // a temporary would dangle.
  const std::string& GetExecFolder() override { return _none; }
  const std::string& GetAppsFolder() override { return _none; }
  const std::string& GetWorkFolder() override { return _none; }
  const std::string& GetDocsFolder() override { return _none; }
  bool IsRemovableDrive(const char*) override { return false; }
  bool SetCurrentFolder(const char*) override { return false; }
  std::string GetCurrentFolder() override { return _none; }
  bool ReplaceFile(const char*, const void*, unsigned) override { return false; }

private:
  // Shared answer of all the folder getters. Nothing may assign to it, or every one of them would
  // change at once.
  std::string _none;
};

}  // namespace zant::zpak
