/*
 * Gives a test its own uniquely named folder under /tmp and deletes it with everything inside on
 * destruction.
 */
#include "engine/os/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zant::test {

TempFolder::TempFolder() {
  // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
  char pattern[] = "/tmp/zant_test_XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  _path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(_path, ignored);
}

std::string TempFolder::MakeFolder(const std::string& relative) const {
  const std::string path = *this / relative;
  std::filesystem::create_directories(path);
  return path;
}

std::string TempFolder::WriteFile(const std::string& relative, const std::string& text) const {
  const std::string path = *this / relative;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace zant::test
