/*
 * Works out where the user's and the program's folders lie and makes a folder path on request. An
 * XDG folder comes from its environment variable or else from a fixed place below the home folder,
 * which is taken from HOME or the user database. The documents folder is first sought in the
 * user-dirs.dirs settings file. A user folder that cannot be worked out is an empty string, and
 * EnsureFolder passes that on as empty.
 */
#include "platform/os/posix/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/os/UserDirsParser.h"

#ifndef ZANT_INSTALL_PREFIX
#define ZANT_INSTALL_PREFIX "/usr/local"
#endif

namespace zant::platform {
namespace {

std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // The XDG rules have relative paths ignored, so such a value counts as unset.
  if (value == nullptr || value[0] != '/') return {};
  return WithoutTrailingSlash(value);
}

std::string BelowHome(const char* rest) {
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  // A home of "/" is left out, which gives "/.config" and not "//.config".
  return (home == "/" ? "" : home) + rest;
}

std::string XdgHome(const char* variable, const char* fallback) {
  const std::string set = AbsoluteEnv(variable);
  return set.empty() ? BelowHome(fallback) : set;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file's first bytes: the settings file is a few lines, and a huge or endless one
// (a link to a device) must not be read whole.
std::string ReadHead(const std::string& path) {
  constexpr size_t kLimit = 64 * 1024;
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) return {};
  std::string text(kLimit, '\0');
  // Cut to the bytes read, so a short file leaves no padding of null characters.
  text.resize(std::fread(&text[0], 1, kLimit, file));
  std::fclose(file);
  return text;
}

}  // namespace

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  const std::string from_env = AbsoluteEnv("HOME");
  if (!from_env.empty()) return from_env;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit; 16384 is then a first size, doubled below while the
  // entry does not fit.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  if (result == nullptr || result->pw_dir == nullptr || result->pw_dir[0] != '/') return {};
  return WithoutTrailingSlash(result->pw_dir);
}

std::string ExecFolder() {
  std::vector<char> buffer(256);
  while (true) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    // readlink cuts a long path without an error and adds no terminator, so a full buffer may hold
    // only part: 256 bytes in 256 are read again with 512.
    if (static_cast<size_t>(length) < buffer.size()) {
      const std::string path(buffer.data(), static_cast<size_t>(length));
      const size_t slash = path.rfind('/');
      if (slash == std::string::npos) return {};
      return slash == 0 ? "/" : path.substr(0, slash);
    }
    buffer.resize(buffer.size() * 2);  // the link may have been cut: read it again
  }
}

std::string AppsFolder() { return WithoutTrailingSlash(ZANT_INSTALL_PREFIX); }

std::string DataHomeFolder() { return XdgHome("XDG_DATA_HOME", "/.local/share"); }
std::string ConfigHomeFolder() { return XdgHome("XDG_CONFIG_HOME", "/.config"); }
std::string CacheHomeFolder() { return XdgHome("XDG_CACHE_HOME", "/.cache"); }

std::string DocumentsFolder() {
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  const std::string config = ConfigHomeFolder();
  if (!config.empty()) {
    const std::string text = ReadHead(config + "/user-dirs.dirs");
    if (const std::optional<std::string> documents = ParseUserDir(text, "XDG_DOCUMENTS_DIR", home)) {
      return WithoutTrailingSlash(*documents);
    }
  }
  return BelowHome("/Documents");
}

bool MakeFolderPath(const std::string& path, mode_t mode) {
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  // Each level in turn, from the top: an existing one is fine.
  size_t at = 0;
  while (at != std::string::npos) {
    // Searching from at + 1 steps over a leading '/': "/a/b" gives "/a", then, with no slash left,
    // the whole path as the last level.
    at = path.find('/', at + 1);
    const std::string level = path.substr(0, at);
    // A doubled or trailing slash gives a level ending in '/', which the round before has already
    // made.
    if (level.empty() || level.back() == '/') continue;
    if (mkdir(level.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  // mkdir reports EEXIST for a plain file too, so only this check shows that the path ends in a
  // folder.
  return IsFolder(path);
}

std::string EnsureFolder(const std::string& path, mode_t mode) {
  return MakeFolderPath(path, mode) ? path : std::string();
}

}  // namespace zant::platform
