/*
 * Judges a content name by its text alone: a leading separator, a drive prefix such as "C:" or a
 * ".." component is refused, and an empty name is accepted.
 */
#include "kernel/ContentPath.h"

namespace zant::kernel {

namespace {

bool IsContentPathSeparator(char c) { return c == '/' || c == '\\'; }

bool IsDriveLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

bool IsSafeContentPath(std::string_view name) {
  if (name.empty()) return true;
  if (IsContentPathSeparator(name[0])) return false;
  if (name.size() >= 2 && IsDriveLetter(name[0]) && name[1] == ':') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !IsContentPathSeparator(name[end])) ++end;
    // Only a whole component counts: "a/../b" is refused, "a..b/c" passes.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace zant::kernel
