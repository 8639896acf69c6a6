/*
 * Serves the OS interfaces with stdio and POSIX calls, so file and folder operations act on the
 * real disk, while shell opens, message boxes and the cursor live in fields the test can read.
 * File and folder calls that take a path treat null or empty as a failure. ScopedOsServices
 * publishes one object through the os:: accessors and withdraws it on destruction.
 */
#include "support/FakeOsServices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/os.h"
#include "platform/os/posix/CPosixFiles.h"

namespace zant::test {

namespace {

bool Empty(const char* path) { return !path || !*path; }

bool IsDirectory(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool FakeOsServices::FileExists(const char* path) {
  struct stat info;
  return !Empty(path) && stat(path, &info) == 0;
}

std::FILE* FakeOsServices::OpenFile(const char* path, const char* mode) {
  if (Empty(path) || Empty(mode)) return nullptr;
  // Looks at the first letter only, so 'r' also blocks "rb" and "r+".
  if (fail_open_mode && mode[0] == fail_open_mode) return nullptr;
  std::string clean;
  // 'R' is no standard fopen mode letter, so it is dropped: "rbR" opens as "rb".
  for (const char* c = mode; *c; ++c)
    if (*c != 'R') clean += *c;
  return std::fopen(path, clean.c_str());
}

// A null file counts as closed successfully.
bool FakeOsServices::CloseFile(std::FILE* file) { return !file || std::fclose(file) == 0; }

unsigned FakeOsServices::ReadFile(void* buffer, unsigned size, unsigned count, std::FILE* file) {
  if (!buffer || !file) return 0;
  // Counts whole items, not bytes: with 10 bytes left, size 4 and count 3 give 2.
  return static_cast<unsigned>(std::fread(buffer, size, count, file));
}

bool FakeOsServices::WriteString(const char* text, std::FILE* file) {
  return text && file && std::fputs(text, file) >= 0;
}

unsigned FakeOsServices::WriteFile(const void* data, unsigned size, unsigned count, std::FILE* file) {
  if (!data || !file) return 0;
  return static_cast<unsigned>(std::fwrite(data, size, count, file));
}

bool FakeOsServices::Seek(std::FILE* file, long offset, int origin) {
  return file && std::fseek(file, offset, origin) == 0;
}

long FakeOsServices::Tell(std::FILE* file) { return file ? std::ftell(file) : 0; }

bool FakeOsServices::Flush(std::FILE* file) { return std::fflush(file) == 0; }

bool FakeOsServices::DeleteFile(const char* path) { return !Empty(path) && unlink(path) == 0; }

bool FakeOsServices::RenameFile(const char* from, const char* to) {
  // POSIX rename replaces an existing target file, so an occupied name is turned down beforehand.
  if (Empty(from) || Empty(to) || FileExists(to)) return false;
  return std::rename(from, to) == 0;
}

bool FakeOsServices::FolderExists(const char* path) { return !Empty(path) && IsDirectory(path); }

bool FakeOsServices::CreateFolder(const char* base, const char* folder, std::string* out_name) {
  // The base must already exist; only levels below it are created.
  if (!FolderExists(base)) return false;
  std::string path = base;
  if (path.back() != '/') path += '/';
  std::string rest = folder ? folder : "";
  for (size_t i = 0; i < rest.size(); ++i) {
    const bool separator = rest[i] == '/' || rest[i] == '\\';
    // Skips leading and repeated separators, since the path already ends in a slash.
    if (separator && path.back() == '/') continue;
    path += separator ? '/' : rest[i];
    // Makes a folder at each separator and at the end: base "/t" with "a\b" creates "/t/a/" and
    // then "/t/a/b". EEXIST is accepted so that levels already there don't stop the walk.
    if (separator || i + 1 == rest.size())
      if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  if (out_name) *out_name = path;
  return true;
}

bool FakeOsServices::RemoveFolder(const char* path) { return !Empty(path) && rmdir(path) == 0; }

bool FakeOsServices::ListFiles(const char* folder, std::vector<std::string>& names) {
  // Cleared before the check, so a refused folder leaves no names from an earlier call.
  names.clear();
  return !Empty(folder) && platform::CPosixFiles::ListRegularFiles(folder, names);
}

bool FakeOsServices::IsFolderWritable(const char* path) { return FolderExists(path) && access(path, W_OK) == 0; }

bool FakeOsServices::SetCurrentFolder(const char* path) { return !Empty(path) && chdir(path) == 0; }

std::string FakeOsServices::GetCurrentFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

bool FakeOsServices::ReplaceFile(const char* path, const void* data, unsigned size, unsigned /*create_mode*/) {
  if (Empty(path) || fail_replace) return false;
  // The data goes to a neighbouring file that is then renamed over the target, so a failed write
  // leaves the old content intact.
  const std::string temporary = std::string(path) + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  // fclose is tested first: it must run even after a short write, and buffered data may fail only
  // when flushed there. The rename is tried only once both succeeded.
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool FakeOsServices::OpenUrl(const std::string& target) {
  opened.push_back(target);
  return open_result;
}

bool FakeOsServices::OpenPath(const char* path) {
  opened.push_back(path ? path : "");
  return open_result;
}

void FakeOsServices::ShowMessage(int kind, const char* text, const char* caption) {
  boxes.push_back({kind, text ? text : "", caption ? caption : ""});
}

core::point FakeOsServices::GetCursorPos(window_handle, bool* inside) {
  if (inside) *inside = cursor_inside;
  return cursor;
}

ScopedOsServices::ScopedOsServices() {
  // Each cast selects one interface of the same object, so all five accessors share its state.
  os::io.Set({static_cast<IOsIo*>(&_os), &_alive});
  os::run.Set({static_cast<IOsRun*>(&_os), &_alive});
  os::sys.Set({static_cast<IOsSys*>(&_os), &_alive});
  os::mouse.Set({static_cast<IOsMouse*>(&_os), &_alive});
  os::keyboard.Set({static_cast<IOsKeyboard*>(&_os), &_alive});
}

ScopedOsServices::~ScopedOsServices() {
  os::io.Reset();
  os::run.Reset();
  os::sys.Reset();
  os::mouse.Reset();
  os::keyboard.Reset();
}

}  // namespace zant::test
