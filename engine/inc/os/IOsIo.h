// OS files and folders (os::io). Paths are UTF-8 and use '/'; a '\' from content is
// taken as '/'. A null or empty path answers false (or null) without touching the
// system. Folders come without a trailing separator. Failures report nothing: callers log.
#pragma once

#include <cstdio>
#include <string>

namespace zant {

class IOsIo {
public:
  // A file or a folder.
  virtual bool FileExists(const char* path) = 0;
  // The path as the OS layer finds it on disk, ignoring case where the spelling does not
  // match, for a library that opens the file itself; empty for a null or empty path.
  virtual std::string ResolvePath(const char* path) = 0;
  // stdio modes ("rb", "wb", "ab", "wt", "at"); null on failure.
  virtual std::FILE* OpenFile(const char* path, const char* mode) = 0;
  // True for a null file.
  virtual bool CloseFile(std::FILE* file) = 0;
  virtual unsigned ReadFile(void* buffer, unsigned size, unsigned count, std::FILE* file) = 0;
  virtual bool WriteString(const char* text, std::FILE* file) = 0;
  virtual unsigned WriteFile(const void* data, unsigned size, unsigned count, std::FILE* file) = 0;
  // origin 0 from the start, 1 from the current position, 2 from the end.
  virtual bool Seek(std::FILE* file, long offset, int origin) = 0;
  virtual long Tell(std::FILE* file) = 0;
  virtual bool Flush(std::FILE* file) = 0;
  // Files only.
  virtual bool DeleteFile(const char* path) = 0;
  // Fails when the target exists.
  virtual bool RenameFile(const char* from, const char* to) = 0;
  virtual bool FolderExists(const char* path) = 0;
  // Creates every missing level of folder under an existing base; out_name (may be
  // null) receives base + "/" + folder as written.
  virtual bool CreateFolder(const char* base, const char* folder, std::string* out_name) = 0;
  virtual bool RemoveFolder(const char* path) = 0;
  // A writable folder that does not lie inside the applications folder.
  virtual bool IsFolderWritable(const char* path) = 0;
  virtual const std::string& GetExecFolder() = 0;
  virtual const std::string& GetAppsFolder() = 0;
  virtual const std::string& GetWorkFolder() = 0;
  virtual const std::string& GetDocsFolder() = 0;
  virtual bool IsRemovableDrive(const char* path) = 0;
  virtual bool SetCurrentFolder(const char* path) = 0;
  virtual std::string GetCurrentFolder() = 0;
  // Replaces the file's whole contents or leaves the old file as it was: the bytes go
  // to a temporary file beside it, are flushed to disk and renamed over it.
  // create_mode: the permissions of a file the call creates (before the umask); a file
  // that exists keeps its own.
  virtual bool ReplaceFile(const char* path, const void* data, unsigned size, unsigned create_mode = 0666) = 0;

  virtual ~IOsIo() = default;
};

}  // namespace zant
