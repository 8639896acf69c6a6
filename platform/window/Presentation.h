// Where the back buffer lands in the window's drawable: the whole drawable when the sizes
// match; otherwise scaled with its aspect kept and centred, with black around it. Mouse
// positions go through the inverse, so client coordinates always mean back-buffer pixels.
#pragma once

#include "platform/window/WindowDesc.h"

namespace zant::platform {

struct Presentation {
  float scale = 1.0f;
  int offset_x = 0;  // drawable pixels left of the image
  int offset_y = 0;
  int width = 0;  // the image's size in drawable pixels
  int height = 0;
};

Presentation ComputePresentation(WindowSize back_buffer, WindowSize drawable);

// Drawable pixel → back-buffer pixel, and back.
void DrawableToBackBuffer(const Presentation& presentation, int x, int y, int* out_x, int* out_y);
void BackBufferToDrawable(const Presentation& presentation, int x, int y, int* out_x, int* out_y);

}  // namespace zant::platform
