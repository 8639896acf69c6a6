#include "core/path.h"

#include <cctype>

namespace zant::core {

void NormalizePath(std::string& path) {
  size_t read = !path.empty() && path[0] == '/' ? 1 : 0;
  size_t write = read;
  // The kept leading "/" does not count as the previous character, so "//x" stays "//x".
  char previous = '\0';
  for (; read < path.size(); ++read) {
    char c = path[read];
    if (c == '\\') c = '/';
    if (c == '/' && previous == '/') continue;
    if (c != '/') c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    path[write++] = c;
    previous = c;
  }
  path.resize(write);
}

}  // namespace zant::core
