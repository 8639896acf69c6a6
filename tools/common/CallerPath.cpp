#include "CallerPath.h"

#include <filesystem>
#include <system_error>

namespace zant::tools {

std::string FromCallerFolder(const std::string& path) {
  if (path.empty()) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // Without a current folder the path is left for the program to report as it is.
  return error ? path : absolute.lexically_normal().string();
}

}  // namespace zant::tools
