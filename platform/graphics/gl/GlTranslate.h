// Direct3D 9 state values in GL's terms, for the OpenGL device.
#pragma once

#include <SDL_opengl.h>

#include <cstdint>

#include "platform/graphics/DeviceTypes.h"

namespace zant::platform::gl {

// D3DTEXTUREOP and D3DTA values the device names.
inline constexpr uint32_t kTopDisable = 1;
inline constexpr uint32_t kTopSelectArg1 = 2;
inline constexpr uint32_t kTaDiffuse = 0;
inline constexpr uint32_t kTaCurrent = 1;

// D3DCMPFUNC → GL comparison.
GLenum CompareFunc(uint32_t func);
// D3DFILLMODE → glPolygonMode.
GLenum FillMode(uint32_t mode);
// D3DPRIMITIVETYPE → GL primitive.
GLenum PrimitiveMode(uint32_t type);
// D3DBLEND 1..13 → GL factor (BOTHSRCALPHA and BOTHINVSRCALPHA by side).
GLenum BlendFactor(uint32_t blend, bool source);
// D3DBLENDOP 1..5 → GL equation.
GLenum BlendOp(uint32_t op);
// D3DTEXTUREFILTERTYPE → GL filters. A mipmapping min filter on a one-level texture
// would leave it incomplete (it samples black), so levels decide too.
GLint MagFilter(uint32_t filter);
GLint MinFilter(uint32_t min_filter, uint32_t mip_filter, int levels);
// D3DTEXTUREADDRESS → GL wrap mode.
GLint AddressMode(uint32_t address);

// Direct3D compares 8-bit alpha as integers; GL compares floats. A reference moved off
// the whole step makes GL's compare give Direct3D's answer for every 8-bit alpha.
struct AlphaTest {
  GLenum func = GL_ALWAYS;
  GLclampf ref = 0.0f;
};
AlphaTest AlphaTestFor(uint32_t func, uint32_t ref);

// Puts one stage's colour (alpha false) or alpha operation on the active texture unit's
// GL_COMBINE environment.
void ApplyCombine(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2);

// Puts a Direct3D light on GL light `light` (modelview must be the view).
void ApplyLight(GLenum light, const Light& desc);

}  // namespace zant::platform::gl
