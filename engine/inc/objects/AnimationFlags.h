// Animation flags of sprites, transform effects, 3D objects and the image, video and
// emitter controls.
#pragma once

#include <string>

namespace zant {

namespace animation {
enum : int {
  BACKWARD = 1,
  PINGPONG = 2,
  FINITELOOP = 4,
  LOOP = 8,
  FIXEDSTART = 0x10,
  RANDOMSTART = 0x20,
  AUTOSTART = 0x40,
};
}

// Words split at " ,|", compared exactly; of FINITELOOP/LOOP and FIXEDSTART/RANDOMSTART
// the later word wins; unknown words are ignored.
int ParseAnimationFlags(const std::string& text);

}  // namespace zant
