// Writes a whole file under a temporary name beside it, then renames it into place, so a
// failed or interrupted write never leaves half a file over a good one.
#pragma once

#include <cstddef>
#include <string>

namespace zant::tools {

// False with why filled when the file cannot be written; the old file is then untouched.
bool ReplaceFile(const std::string& path, const void* data, size_t size, std::string* why = nullptr);
bool ReplaceFile(const std::string& path, const std::string& text, std::string* why = nullptr);

}  // namespace zant::tools
