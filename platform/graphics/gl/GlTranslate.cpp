/*
 * Turns Direct3D 9's numeric states into their GL counterparts. Most functions are pure lookups
 * that touch no GL state and give unlisted values a default, so they cannot fail. ApplyCombine and
 * ApplyLight instead write to the current context: the first to the active texture unit, the
 * second to the given light under the current modelview matrix. Both set again what an earlier
 * call may have left behind, so the order of earlier draws does not matter.
 */
#include "platform/graphics/gl/GlTranslate.h"

#include <algorithm>
#include <cmath>

namespace zant::platform::gl {
namespace {

constexpr float kPi = 3.14159265358979f;

// D3DCMPFUNC values.
enum : uint32_t { kNever = 1, kLess, kEqual, kLessEqual, kGreater, kNotEqual, kGreaterEqual, kAlways };

// Only the low four bits choose the source; CombineOperand reads the modifier bits. For example,
// 0x12 is source 2, the texture, with the complement bit 0x10.
GLenum CombineSource(uint32_t arg) {
  switch (arg & 0x0Fu) {
    case 0:
      return GL_PRIMARY_COLOR;  // DIFFUSE
    case 1:
      return GL_PREVIOUS;  // CURRENT (the primary colour on stage 0)
    case 2:
      return GL_TEXTURE;
    case 3:
      return GL_CONSTANT;  // TFACTOR: the environment colour holds TEXTUREFACTOR
    default:
      return GL_PREVIOUS;
  }
}

GLenum CombineOperand(bool alpha, uint32_t arg) {
  const bool complement = (arg & 0x10u) != 0;
  const bool replicate = (arg & 0x20u) != 0;
  // GL's alpha combiner accepts only alpha operands, so the colour ones must not be reached when
  // alpha is set. For colour, 0x20 spreads alpha over all three channels, and 0x30 gives one minus
  // alpha.
  if (alpha || replicate) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
  return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

}  // namespace

GLenum CompareFunc(uint32_t func) {
  switch (func) {
    case kNever:
      return GL_NEVER;
    case kLess:
      return GL_LESS;
    case kEqual:
      return GL_EQUAL;
    case kLessEqual:
      return GL_LEQUAL;
    case kGreater:
      return GL_GREATER;
    case kNotEqual:
      return GL_NOTEQUAL;
    case kGreaterEqual:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

GLenum FillMode(uint32_t mode) {
  switch (mode) {
    case 1:
      return GL_POINT;
    case 2:
      return GL_LINE;
    default:
      return GL_FILL;
  }
}

GLenum PrimitiveMode(uint32_t type) {
  switch (type) {
    case kPointList:
      return GL_POINTS;
    case kLineList:
      return GL_LINES;
    case kLineStrip:
      return GL_LINE_STRIP;
    case kTriangleStrip:
      return GL_TRIANGLE_STRIP;
    case kTriangleFan:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLES;
  }
}

// Values 12 and 13 describe the source and destination factors together, so the answer depends on
// which side is asked for: 12 gives α for the source and 1 − α for the destination. Values outside
// 1 to 13 give ONE and ZERO, which overwrites the destination.
GLenum BlendFactor(uint32_t blend, bool source) {
  switch (blend) {
    case 1:
      return GL_ZERO;
    case 2:
      return GL_ONE;
    case 3:
      return GL_SRC_COLOR;
    case 4:
      return GL_ONE_MINUS_SRC_COLOR;
    case 5:
      return GL_SRC_ALPHA;
    case 6:
      return GL_ONE_MINUS_SRC_ALPHA;
    case 7:
      return GL_DST_ALPHA;
    case 8:
      return GL_ONE_MINUS_DST_ALPHA;
    case 9:
      return GL_DST_COLOR;
    case 10:
      return GL_ONE_MINUS_DST_COLOR;
    case 11:
      return GL_SRC_ALPHA_SATURATE;
    case 12:
      return source ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;  // BOTHSRCALPHA
    case 13:
      return source ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;  // BOTHINVSRCALPHA
    default:
      return source ? GL_ONE : GL_ZERO;
  }
}

GLenum BlendOp(uint32_t op) {
  switch (op) {
    case 2:
      return GL_FUNC_SUBTRACT;
    case 3:
      return GL_FUNC_REVERSE_SUBTRACT;
    case 4:
      return GL_MIN;
    case 5:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

// Filters above 2, such as anisotropic, count as linear.
GLint MagFilter(uint32_t filter) { return filter == 0 || filter == 1 ? GL_NEAREST : GL_LINEAR; }

// GL packs both filters into one value. With one level or no mip filter the mipmapping values are
// avoided; min 2 with mip 1 over 4 levels gives GL_LINEAR_MIPMAP_NEAREST.
GLint MinFilter(uint32_t min_filter, uint32_t mip_filter, int levels) {
  const bool linear = !(min_filter == 0 || min_filter == 1);
  if (levels <= 1 || mip_filter == 0) return linear ? GL_LINEAR : GL_NEAREST;
  if (mip_filter == 1) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

GLint AddressMode(uint32_t address) {
  switch (address) {
    case 2:
    case 5:
      return GL_MIRRORED_REPEAT;  // MIRROR, MIRRORONCE
    case 3:
      return GL_CLAMP_TO_EDGE;
    case 4:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

// A reference above 255 acts as 255. For "greater or equal 128" the result is GREATER 127.25/255:
// alpha 127 fails and 128 passes, and still does if the driver rounds the reference to 127/255.
AlphaTest AlphaTestFor(uint32_t func, uint32_t ref) {
  // Every compare becomes "a ≥ t" or "a ≤ t" for a whole t, with the reference a
  // quarter step inside the margin: a float compare then answers as the integer one,
  // and so does a driver that rounds the reference to 8 bits (nearest or down).
  const float r = static_cast<float>(std::min<uint32_t>(ref, 255));
  const auto at_least = [](float t) { return AlphaTest{GL_GREATER, (t - 0.75f) / 255.0f}; };
  const auto at_most = [](float t) { return AlphaTest{GL_LEQUAL, (t + 0.25f) / 255.0f}; };
  switch (func) {
    case kNever:
      return {GL_NEVER, 0.0f};
    case kLess:
      // The ends of the range are answered outright, since no alpha lies below 0 or above 255.
      // Otherwise "less than 128" becomes "at most 127", LEQUAL 127.25/255.
      return r == 0 ? AlphaTest{GL_NEVER, 0.0f} : at_most(r - 1);
    case kEqual:
      // Equality has no side to put a margin on, so this and "not equal" use the reference itself.
      return {GL_EQUAL, r / 255.0f};
    case kLessEqual:
      return r == 255 ? AlphaTest{GL_ALWAYS, 0.0f} : at_most(r);
    case kGreater:
      return r == 255 ? AlphaTest{GL_NEVER, 0.0f} : at_least(r + 1);
    case kNotEqual:
      return {GL_NOTEQUAL, r / 255.0f};
    case kGreaterEqual:
      return r == 0 ? AlphaTest{GL_ALWAYS, 0.0f} : at_least(r);
    default:
      return {GL_ALWAYS, 0.0f};
  }
}

void ApplyCombine(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2) {
  const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
  const GLenum scale_name = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
  const GLenum source[3] = {alpha ? GLenum{GL_SRC0_ALPHA} : GLenum{GL_SRC0_RGB},
                            alpha ? GLenum{GL_SRC1_ALPHA} : GLenum{GL_SRC1_RGB},
                            alpha ? GLenum{GL_SRC2_ALPHA} : GLenum{GL_SRC2_RGB}};
  const GLenum operand[3] = {alpha ? GLenum{GL_OPERAND0_ALPHA} : GLenum{GL_OPERAND0_RGB},
                             alpha ? GLenum{GL_OPERAND1_ALPHA} : GLenum{GL_OPERAND1_RGB},
                             alpha ? GLenum{GL_OPERAND2_ALPHA} : GLenum{GL_OPERAND2_RGB}};
  // These starting values are plain MODULATE, which also serves any op the switch does not list.
  GLenum function = GL_MODULATE;
  GLfloat scale = 1.0f;
  uint32_t first = arg1;
  uint32_t second = arg2;
  GLenum blend_source = GL_PRIMARY_COLOR;
  switch (op) {
    case 2:
      function = GL_REPLACE;
      break;  // SELECTARG1
    case 3:   // SELECTARG2
      function = GL_REPLACE;
      first = arg2;
      break;
    case 4:
      break;  // MODULATE
    case 5:
      scale = 2.0f;
      break;  // MODULATE2X
    case 6:
      // The scale applies to the product before clamping to 1: 0.5 · 0.5 · 4 gives 1.
      scale = 4.0f;
      break;  // MODULATE4X
    case 7:   // ADD
    // True ADDSMOOTH subtracts the product, so 0.5 and 0.5 would give 0.75, where GL_ADD gives 1.
    case 11:
      function = GL_ADD;
      break;  // ADDSMOOTH, approximated
    case 8:
      // Adds with a bias of −0.5, so 0.5 and 0.75 give 0.75; op 9 doubles that, and it clamps to
      // 1.
      function = GL_ADD_SIGNED;
      break;
    case 9:
      function = GL_ADD_SIGNED;
      scale = 2.0f;
      break;
    case 10:
      function = GL_SUBTRACT;
      break;
    case 12:  // BLENDDIFFUSEALPHA: arg1·α + arg2·(1 − α) with the diffuse alpha
      // GL weights its first source by the third and its second by the rest, the same order as
      // here: with α 0.25, arguments 0.8 and 0.4 give 0.2 + 0.3 = 0.5.
      function = GL_INTERPOLATE;
      blend_source = GL_PRIMARY_COLOR;
      break;
    case 13:  // BLENDTEXTUREALPHA
      function = GL_INTERPOLATE;
      blend_source = GL_TEXTURE;
      break;
    default:
      break;
  }
  glTexEnvi(GL_TEXTURE_ENV, combine, static_cast<GLint>(function));
  glTexEnvi(GL_TEXTURE_ENV, source[0], static_cast<GLint>(CombineSource(first)));
  glTexEnvi(GL_TEXTURE_ENV, operand[0], static_cast<GLint>(CombineOperand(alpha, first)));
  glTexEnvi(GL_TEXTURE_ENV, source[1], static_cast<GLint>(CombineSource(second)));
  glTexEnvi(GL_TEXTURE_ENV, operand[1], static_cast<GLint>(CombineOperand(alpha, second)));
  // Only GL_INTERPOLATE reads the third source. Its operand is alpha even for colour, because the
  // blend weight is an alpha.
  glTexEnvi(GL_TEXTURE_ENV, source[2], static_cast<GLint>(blend_source));
  glTexEnvi(GL_TEXTURE_ENV, operand[2], GL_SRC_ALPHA);
  // Set for every op, or a 2× or 4× scale from an earlier draw would brighten this one.
  glTexEnvf(GL_TEXTURE_ENV, scale_name, scale);
}

// GL transforms the position and spot direction by the modelview matrix current at the call, so
// the caller must have loaded the one that suits the light's space.
void ApplyLight(GLenum light, const Light& desc) {
  const GLfloat ambient[4] = {desc.ambient.r, desc.ambient.g, desc.ambient.b, desc.ambient.a};
  const GLfloat diffuse[4] = {desc.diffuse.r, desc.diffuse.g, desc.diffuse.b, desc.diffuse.a};
  const GLfloat specular[4] = {desc.specular.r, desc.specular.g, desc.specular.b, desc.specular.a};
  // Every colour set explicitly: GL's defaults differ per light.
  glLightfv(light, GL_AMBIENT, ambient);
  glLightfv(light, GL_DIFFUSE, diffuse);
  glLightfv(light, GL_SPECULAR, specular);
  if (desc.type == kLightDirectional) {
    // Direct3D gives the way the light travels, GL wants the way towards it: (0, −1, 0), shining
    // down, becomes (0, 1, 0). The w of 0 puts the light at infinity.
    const GLfloat position[4] = {-desc.direction[0], -desc.direction[1], -desc.direction[2], 0.0f};
    glLightfv(light, GL_POSITION, position);
    // A cutoff of 180 means no cone; it clears what a spot light may have left in this slot.
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
    return;
  }
  const GLfloat position[4] = {desc.position[0], desc.position[1], desc.position[2], 1.0f};
  glLightfv(light, GL_POSITION, position);
  // All-zero attenuation would divide by zero; Direct3D treats such a light as unattenuated.
  const bool none = desc.attenuation0 == 0.0f && desc.attenuation1 == 0.0f && desc.attenuation2 == 0.0f;
  glLightf(light, GL_CONSTANT_ATTENUATION, none ? 1.0f : desc.attenuation0);
  glLightf(light, GL_LINEAR_ATTENUATION, desc.attenuation1);
  glLightf(light, GL_QUADRATIC_ATTENUATION, desc.attenuation2);
  if (desc.type == kLightSpot) {
    const GLfloat direction[3] = {desc.direction[0], desc.direction[1], desc.direction[2]};
    glLightfv(light, GL_SPOT_DIRECTION, direction);
    // Phi is the full cone in radians, while GL takes half of it in degrees: π/2 gives 45. GL
    // accepts only 0 to 90 here, besides 180, and an exponent of 0 to 128, hence the clamps.
    glLightf(light, GL_SPOT_CUTOFF, std::clamp(desc.phi * 0.5f * 180.0f / kPi, 0.0f, 90.0f));
    glLightf(light, GL_SPOT_EXPONENT, std::clamp(desc.falloff, 0.0f, 128.0f));
  } else {
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
  }
}

}  // namespace zant::platform::gl
