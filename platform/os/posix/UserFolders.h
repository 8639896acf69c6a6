// Where the user's folders are on Linux: the home folder, the XDG data, config and cache
// homes, the documents folder, the running program's folder and the install prefix.
// Every answer has no trailing separator and is empty when it cannot be had; nothing
// here creates a folder except MakeFolderPath.
#pragma once

#include <sys/types.h>

#include <string>

namespace zant::platform {

// $HOME when absolute, else the password database's entry for this user.
std::string HomeFolder();
// The folder of readlink("/proc/self/exe").
std::string ExecFolder();
// The installation prefix fixed when the build was configured.
std::string AppsFolder();
// $XDG_DATA_HOME when absolute, else ~/.local/share.
std::string DataHomeFolder();
// $XDG_CONFIG_HOME when absolute, else ~/.config.
std::string ConfigHomeFolder();
// $XDG_CACHE_HOME when absolute, else ~/.cache.
std::string CacheHomeFolder();
// XDG_DOCUMENTS_DIR of user-dirs.dirs in the config home, else ~/Documents.
std::string DocumentsFolder();

// Creates `path` and every missing folder above it with `mode`; true when it is a
// folder afterwards.
bool MakeFolderPath(const std::string& path, mode_t mode);

// `path` created when missing; empty when it is empty or cannot be made.
std::string EnsureFolder(const std::string& path, mode_t mode);

// Without trailing '/', except that the root stays "/".
std::string WithoutTrailingSlash(std::string path);

}  // namespace zant::platform
