// The look of a flying chip's trail: copies of the chip left behind every step_length
// pixels, each fading and zooming over duration seconds.
#pragma once

struct TrailDesc {
  float transparency_start = 0.0f;
  float transparency_end = 1.0f;
  float scale_start = 0.0f;  // with scale_end 0 as well: no scaling
  float scale_end = 0.0f;
  float duration = 0.0f;
  float step_length = 0.0f;
};
