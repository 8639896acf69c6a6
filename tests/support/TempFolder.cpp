/*
 * Gives a test its own folder and small helpers to fill and inspect it. The member functions
 * resolve names against that folder, while the free functions take full paths. Files are read and
 * written in binary, so bytes and line ends come back unchanged.
 */
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace zant::test {

TempFolder::TempFolder() {
  // A writable array, because mkdtemp replaces the six X characters in place with the unique name.
  char pattern[] = "/tmp/zant_test_XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  _path = pattern;
}

TempFolder::~TempFolder() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

std::string TempFolder::MakeFolder(const std::string& relative) const {
  const std::string path = *this / relative;
  std::filesystem::create_directories(path);
  return path;
}

std::string TempFolder::WriteFile(const std::string& relative, const std::string& text) const {
  const std::string path = *this / relative;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the text is flushed before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string TempFolder::Read(const std::string& relative) const { return ReadWholeFile(*this / relative); }

bool TempFolder::Has(const std::string& relative) const {
  std::error_code ignored;
  // symlink_status looks at the link itself, not its target, which is why a dangling link counts.
  return std::filesystem::exists(std::filesystem::symlink_status(*this / relative, ignored));
}

std::string TempFolder::Listing(const std::string& relative) const {
  std::vector<std::string> names;
  // Throws when the folder cannot be opened.
  for (const auto& entry : std::filesystem::directory_iterator(*this / relative))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting makes the result comparable, so files b and a give "a
  // b".
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Stream buffer iterators skip no whitespace, and a file that failed to open gives an empty
  // vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zant::test
