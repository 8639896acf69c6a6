// Content names must match with their exact spelling, whatever the file system's idea
// of case: each part of the name is looked for as written in its folder's listing.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace zant::test {

inline bool ExistsWithExactName(const std::string& root, const std::string& relative) {
  std::filesystem::path path = root;
  for (const std::filesystem::path& part : std::filesystem::path(relative)) {
    std::error_code error;
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
      if (entry.path().filename() == part) found = true;
    if (error || !found) return false;
    path /= part;
  }
  return std::filesystem::is_regular_file(path);
}

}  // namespace zant::test
