// The OpenGL version a context reports, and whether it is enough for the device.
#pragma once

namespace zant::platform::gl {

struct GlVersion {
  int major = 0;
  int minor = 0;
};

// Reads the leading "major.minor" of a GL_VERSION string ("2.1 Mesa 22.3.6",
// "4.5 (Compatibility Profile) Mesa ..."). False for null or anything else.
bool ParseGlVersion(const char* text, GlVersion& version);

// The device draws with OpenGL 2.1's fixed-function pipeline.
bool IsAtLeast21(GlVersion version);

}  // namespace zant::platform::gl
