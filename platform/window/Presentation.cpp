#include "platform/window/Presentation.h"

namespace zant::platform {

// Not yet implemented: the identity mapping.
Presentation ComputePresentation(WindowSize back_buffer, WindowSize) {
  return {1.0f, 0, 0, back_buffer.width, back_buffer.height};
}

void DrawableToBackBuffer(const Presentation&, int x, int y, int* out_x, int* out_y) {
  *out_x = x;
  *out_y = y;
}

void BackBufferToDrawable(const Presentation&, int x, int y, int* out_x, int* out_y) {
  *out_x = x;
  *out_y = y;
}

}  // namespace zant::platform
