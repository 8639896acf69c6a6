// One frame image of a particle type: a file name or inline PNG bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::platform {

struct ParticleFrameDesc {
  std::string file;
  std::vector<uint8_t> data;  // used instead of the file when not empty
};

}  // namespace zant::platform
