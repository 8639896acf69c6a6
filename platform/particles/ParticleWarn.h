// How the library's parts hand a warning to the caller's sink.
#pragma once

#include <functional>
#include <string>

namespace zant::platform {

using ParticleWarn = std::function<void(const std::string&)>;

}  // namespace zant::platform
