/*
 * Creates a uniquely named folder under /tmp, serves reads and writes by paths relative to it, and
 * deletes the whole tree on destruction.
 */
#include "tests/platform/os/support/TempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace zant::test {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  char pattern[] = "/tmp/zant-os-XXXXXX";
  // mkdtemp replaces the X characters in place, so the pattern must be a writable array, and it
  // holds the real path afterwards.
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  _path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(_path, ignored);
}

void TempFolder::Write(const std::string& relative, const std::string& content) const {
  const fs::path file = fs::path(_path) / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
}

std::string TempFolder::Read(const std::string& relative) const {
  std::ifstream in(fs::path(_path) / relative, std::ios::binary);
  std::ostringstream text;
  // If the file could not be opened, nothing is inserted and the result is an empty string.
  text << in.rdbuf();
  return text.str();
}

void TempFolder::MakeFolders(const std::string& relative) const { fs::create_directories(fs::path(_path) / relative); }

bool TempFolder::Has(const std::string& relative) const {
  std::error_code ignored;
  // The link itself is examined, not its target, so a dangling symbolic link counts as present.
  return fs::exists(fs::symlink_status(fs::path(_path) / relative, ignored));
}

std::string TempFolder::Listing(const std::string& relative) const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(_path) / relative)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order; sorting makes the joined text comparable.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

}  // namespace zant::test
