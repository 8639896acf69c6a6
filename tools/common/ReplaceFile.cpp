/*
 * Writes the data to a temporary file and renames it over the target, removing the temporary one
 * when a step fails.
 */
#include "ReplaceFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zant::tools {

bool ReplaceFile(const std::string& path, const void* data, size_t size, std::string* why) {
  // Reads errno, so nothing that may change it can come between the failing call and this one.
  auto fail = [&](const char* what) {
    if (why) *why = std::string("can't ") + what + " '" + path + "': " + std::strerror(errno);
    return false;
  };
  // For "a.png" in process 42 this is "a.png.part42". The process id keeps two programs writing
  // the same path apart, and staying in the same folder lets rename work within one file system.
  const std::string temporary = path + ".part" + std::to_string(static_cast<long>(getpid()));
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return fail("write");
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    // std::remove may overwrite errno, which still has to explain the write failure.
    const int saved = errno;
    std::remove(temporary.c_str());
    errno = saved;
    return fail("write");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    std::remove(temporary.c_str());
    errno = saved;
    return fail("replace");
  }
  return true;
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string* why) {
  return ReplaceFile(path, text.data(), text.size(), why);
}

}  // namespace zant::tools
