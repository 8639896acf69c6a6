#include "platform/window/Presentation.h"

#include <algorithm>
#include <cmath>

namespace zant::platform {

Presentation ComputePresentation(WindowSize back_buffer, WindowSize drawable) {
  // A minimised window has an empty drawable; nothing is shown, so the identity serves
  // and no division by zero follows.
  if (back_buffer == drawable || back_buffer.width <= 0 || back_buffer.height <= 0 || drawable.width <= 0 ||
      drawable.height <= 0) {
    return {1.0f, 0, 0, back_buffer.width, back_buffer.height};
  }
  const double scale = std::min(static_cast<double>(drawable.width) / back_buffer.width,
                                static_cast<double>(drawable.height) / back_buffer.height);
  Presentation result;
  result.scale = static_cast<float>(scale);
  result.width = std::min(drawable.width, static_cast<int>(std::lround(back_buffer.width * scale)));
  result.height = std::min(drawable.height, static_cast<int>(std::lround(back_buffer.height * scale)));
  result.offset_x = (drawable.width - result.width) / 2;
  result.offset_y = (drawable.height - result.height) / 2;
  return result;
}

// Both directions map a pixel's centre and take the pixel it falls in, so a round trip
// from the finer grid to the coarser one and back lands on the pixel it started from.
void DrawableToBackBuffer(const Presentation& presentation, int x, int y, int* out_x, int* out_y) {
  const double scale = presentation.scale;
  *out_x = static_cast<int>(std::floor((x + 0.5 - presentation.offset_x) / scale));
  *out_y = static_cast<int>(std::floor((y + 0.5 - presentation.offset_y) / scale));
}

void BackBufferToDrawable(const Presentation& presentation, int x, int y, int* out_x, int* out_y) {
  const double scale = presentation.scale;
  *out_x = presentation.offset_x + static_cast<int>(std::floor((x + 0.5) * scale));
  *out_y = presentation.offset_y + static_cast<int>(std::floor((y + 0.5) * scale));
}

}  // namespace zant::platform
