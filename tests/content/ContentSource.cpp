/*
 * Serves content files by relative path, from a folder on disk or from memory, and tells an exact
 * name from one that differs only in letter case. The folder's list of names is taken once, at
 * construction, and every lookup goes through it, while the bytes are read from disk at each call.
 * Memory reads need the exact name.
 */
#include "ContentSource.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zant::content {

namespace {

std::string LowerName(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

FolderSource::FolderSource(std::string root, bool any_case) : _root(std::move(root)), _any_case(any_case) {
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(_root, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file(error))
      _files.push_back(std::filesystem::relative(it->path(), _root, error).generic_string());
  // Find runs a binary search on this list, which needs it sorted.
  std::sort(_files.begin(), _files.end());
}

std::string FolderSource::Find(const std::string& path, bool& exact) const {
  exact = false;
  if (std::binary_search(_files.begin(), _files.end(), path)) {
    exact = true;
    return _root + "/" + path;
  }
  const std::string lower = LowerName(path);
  for (const std::string& file : _files)
    if (LowerName(file) == lower) return _root + "/" + file;
  return {};
}

bool FolderSource::Read(const std::string& path, std::string& bytes) const {
  bool exact = false;
  const std::string full = Find(path, exact);
  // Without _any_case, a name in another case can be found by Exists, with exact false, and still
  // not be read.
  if (full.empty() || (!exact && !_any_case)) return false;
  std::ifstream in(full, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  bytes = text.str();
  return static_cast<bool>(in) || in.eof();
}

bool FolderSource::Exists(const std::string& path, bool& exact) const {
  const bool found = !Find(path, exact).empty();
  // When any case is accepted, a match that differs in case is reported as exact too.
  if (_any_case) exact = found;
  return found;
}

bool MemorySource::Read(const std::string& path, std::string& bytes) const {
  const auto it = _files.find(path);
  if (it == _files.end()) return false;
  bytes = it->second;
  return true;
}

bool MemorySource::Exists(const std::string& path, bool& exact) const {
  exact = _files.count(path) != 0;
  if (exact) return true;
  for (const auto& [name, bytes] : _files)
    if (LowerName(name) == LowerName(path)) return true;
  return false;
}

std::vector<std::string> MemorySource::Files() const {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : _files) names.push_back(name);
  return names;
}

}  // namespace zant::content
