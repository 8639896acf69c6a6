// Command-line paths of the demos and tools, made absolute against the caller's folder
// before the kernel starts: the kernel makes the program's own folder current, and a
// relative path would then resolve against the wrong folder.
#pragma once

#include <string>

namespace zant::tools {

// An empty path stays empty; an absolute one stays as it is.
std::string FromCallerFolder(const std::string& path);

}  // namespace zant::tools
