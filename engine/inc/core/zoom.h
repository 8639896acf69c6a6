// Signed zoom per axis: 0 is natural size, z >= 0 scales by 1 + z, z < 0 by 1 / (1 - z),
// so zoom 1 doubles and zoom -1 halves.
#pragma once

namespace zant::core {

inline float zoom_to_scale(float zoom) { return zoom >= 0.0f ? 1.0f + zoom : 1.0f / (1.0f - zoom); }

// The inverse of zoom_to_scale for a positive factor.
inline float scale_to_zoom(float scale) { return scale >= 1.0f ? scale - 1.0f : 1.0f - 1.0f / scale; }

}  // namespace zant::core
