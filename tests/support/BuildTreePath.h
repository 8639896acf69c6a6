// The folders and tools a test or a benchmark reads, found at run time from the
// program's own place in the build tree. The build hands them over relative to the
// build tree (zant_tree_paths in cmake/ZantTesting.cmake): an absolute path compiled in
// would hold the clone's folder and keep the compiler cache from reusing the object in a
// clone elsewhere.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace zant::test {

// The nearest folder above the running program that holds a CMakeCache.txt; empty when
// the program was moved out of its build tree.
inline const std::string& BuildTreeRoot() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
    while (!error && folder.has_relative_path()) {
      if (fs::exists(folder / "CMakeCache.txt", error)) return folder.string();
      folder = folder.parent_path();
    }
    return std::string();
  }();
  return root;
}

// A path the build gave relative to the build tree, made whole; as given (relative to
// the working folder) outside a build tree.
inline std::string InBuildTree(const std::string& relative) {
  const std::string& root = BuildTreeRoot();
  if (root.empty()) return relative;
  return (std::filesystem::path(root) / relative).lexically_normal().string();
}

}  // namespace zant::test
