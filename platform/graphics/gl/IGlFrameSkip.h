// What the OpenGL device tells about its frame skip, for tests and benchmarks that hold
// the device by its IGraphicsDevice interface (and may not see GL's headers).
#pragma once

#include <cstdint>

namespace zant::platform {

class IGlFrameSkip {
public:
  virtual ~IGlFrameSkip() = default;
  // Presents that swapped, and presents skipped because the window already showed the frame.
  virtual uint64_t PresentedFrames() const = 0;
  virtual uint64_t SkippedFrames() const = 0;
  // The next Present shows its frame, whatever it holds (as after a window exposure).
  virtual void ForceNextFrame() = 0;
};

}  // namespace zant::platform
