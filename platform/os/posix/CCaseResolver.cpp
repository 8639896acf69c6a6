/*
 * Turns a path spelt without regard to case into the spelling found on disk. A plain stat settles
 * a path that is right as written; one reported missing is split at its slashes and walked from
 * the top, its names looked up in the listing of the folder reached so far. Listings are read once
 * and kept, so whoever changes a folder's contents has to forget that folder, and whoever changes
 * the current folder has to forget everything, or later lookups work from stale names.
 */
#include "platform/os/posix/CCaseResolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

namespace zant::platform {
namespace {

// Empty components are kept, so joining the parts with '/' gives the input back: "/a//b" gives "",
// "a", "", "b", and an empty path gives one empty part.
std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    // With no slash left the count is far past the end, and substr clips it there.
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace

std::string CCaseResolver::WithForwardSlashes(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string CCaseResolver::FoldCase(const std::string& name) {
  std::string out = name;
  // ASCII only: a locale's tolower would fold bytes inside UTF-8 sequences.
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') c = static_cast<char>(u - 'A' + 'a');
  }
  return out;
}

std::string CCaseResolver::FolderKey(const std::string& folder) {
  const std::string path = WithForwardSlashes(folder);
  std::string key = !path.empty() && path[0] == '/' ? "/" : "";
  // ".." stays in the key, because dropping it with the name before it would be wrong across a
  // symbolic link. "/a//./b/" gives "/a/b".
  for (const std::string& part : SplitComponents(path)) {
    if (part.empty() || part == ".") continue;
    if (!key.empty() && key.back() != '/') key += '/';
    key += part;
  }
  return key.empty() ? "." : key;
}

std::string CCaseResolver::KeyOf(const std::string& folder) {
  const std::string path = WithForwardSlashes(folder);
  if (!path.empty() && path[0] == '/') return FolderKey(path);
  if (_current.empty()) {
    std::vector<char> buffer(256);
    // ERANGE means the path did not fit, so the buffer doubles until it does.
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
      if (errno != ERANGE) return FolderKey(path);  // no current folder: keep the relative key
      buffer.resize(buffer.size() * 2);
    }
    _current = buffer.data();
  }
  return FolderKey(_current + "/" + path);
}

void CCaseResolver::ForgetFolder(const std::string& folder) { _listings.erase(KeyOf(folder)); }

void CCaseResolver::ForgetTree(const std::string& folder) {
  const std::string key = KeyOf(folder);
  // The closing '/' spares siblings: forgetting "/a/b" must not drop "/a/bc". The root already
  // ends in one.
  const std::string below = key == "/" ? key : key + "/";
  for (auto it = _listings.begin(); it != _listings.end();) {
    if (it->first == key || it->first.compare(0, below.size(), below) == 0) {
      it = _listings.erase(it);
    } else {
      ++it;
    }
  }
}

void CCaseResolver::ForgetParentOf(const std::string& path) {
  // Trailing slashes go first, so that "a/b/" forgets the listing of "a" and not that of "a/b".
  std::string trimmed = WithForwardSlashes(path);
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  if (slash == std::string::npos) {
    ForgetFolder(".");
  } else {
    ForgetFolder(slash == 0 ? "/" : trimmed.substr(0, slash));
  }
}

const CCaseResolver::Listing* CCaseResolver::ListingOf(const std::string& folder) {
  const std::string key = KeyOf(folder);
  const auto found = _listings.find(key);
  if (found != _listings.end()) return &found->second;

  DIR* dir = opendir(key.c_str());
  if (dir == nullptr) return nullptr;  // not cached: it may appear later
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // Byte order decides between names that differ only in case.
  std::sort(names.begin(), names.end());
  Listing listing;
  for (const std::string& name : names) {
    // emplace leaves a key that is already there alone, so of "Map.txt" and "map.TXT" the first in
    // byte order, "Map.txt", is kept.
    listing.folded.emplace(FoldCase(name), name);
    listing.names.insert(name);
  }
  // An unordered_map does not move its elements when it grows, so the pointer holds until the
  // entry is forgotten.
  return &_listings.emplace(key, std::move(listing)).first->second;
}

ResolvedPath CCaseResolver::Resolve(const std::string& path) {
  ResolvedPath resolved{WithForwardSlashes(path), false};
  struct stat info {};
  if (stat(resolved.path.c_str(), &info) == 0) {
    resolved.exists = true;
    return resolved;
  }
  // Other errors (a permission, a loop) are not a matter of spelling.
  if (errno != ENOENT && errno != ENOTDIR) return resolved;

  std::vector<std::string> parts = SplitComponents(resolved.path);
  const bool absolute = !resolved.path.empty() && resolved.path[0] == '/';
  std::string folder;  // empty: the current folder
  bool all_found = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string& part = parts[i];
    // The leading '/' of an absolute path shows up as an empty first component.
    if (i == 0 && absolute) {
      folder = "/";
      continue;
    }
    if (!part.empty() && part != "." && part != "..") {
      const Listing* listing = ListingOf(folder.empty() ? "." : folder);
      if (listing == nullptr) {
        all_found = false;
      } else if (listing->names.count(part) == 0) {
        const auto match = listing->folded.find(FoldCase(part));
        if (match != listing->folded.end()) {
          // Rewrites the component in place, so the next one is looked up in the real folder:
          // "data/MAP.txt" becomes "Data", then "map.txt" is sought in the listing of "Data".
          part = match->second;
        } else {
          all_found = false;
        }
      }
    }
    folder = JoinFolder(folder, part);
  }
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  resolved.path = out;
  resolved.exists = all_found;
  return resolved;
}

}  // namespace zant::platform
