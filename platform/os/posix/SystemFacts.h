// What the machine tells about itself, as raw text for the engine to parse: the kernel
// release and the memory table. Either is empty when it cannot be read.
#pragma once

#include <string>

namespace zant::platform {

// uname's release, e.g. "6.8.0-45-generic".
std::string ReadOsRelease();

// The whole text of /proc/meminfo.
std::string ReadMemInfo();

}  // namespace zant::platform
