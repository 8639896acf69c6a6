// The operating system's mouse cursor over our windows: whether it shows, and which
// shape. The cursor hides when either hidden or set to no image. Main thread only.
#pragma once

#include <memory>

namespace zant::platform {

// 0 no image, 1 arrow, 2 help, 3 I-beam, 4 wait, 5 hand, 6 size-all, 7 size NE/SW,
// 8 size N/S, 9 size NW/SE, 10 size W/E; other values change nothing.
inline constexpr int kCursorShapeNone = 0;
inline constexpr int kCursorShapeCount = 11;

class IPlatformCursor {
public:
  virtual ~IPlatformCursor() = default;
  // False hides the cursor until it is shown again, whatever its shape.
  virtual void ShowCursor(bool show) = 0;
  // kCursorShapeNone takes the image away (the cursor hides); a shape brings it back.
  virtual void SetCursorShape(int shape) = 0;
};

}  // namespace zant::platform
