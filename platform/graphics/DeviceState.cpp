/*
 * Builds the state a device starts from and answers small questions about raw state values and
 * draws. Defaults fills the render, stage and sampler tables by Direct3D 9 state number, then sets
 * the material and viewport; lights, matrices and bindings keep the initial values of their
 * members. Float states share the integer tables, so they go in through FloatBits and come back
 * through BitsFloat. FvfStride and VerticesFor are pure functions that answer 0 for input they do
 * not know.
 */
#include "platform/graphics/DeviceState.h"

#include <cstring>

namespace zant::platform {
namespace {

// D3D9 values named where they are defaults.
constexpr uint32_t kTrue = 1;
// Each group of constants belongs to its own Direct3D enumeration, so equal numbers are not
// interchangeable: 1 is kBlendZero for a blend factor but kTopDisable for a texture operation.
constexpr uint32_t kFillSolid = 3;
constexpr uint32_t kShadeGouraud = 2;
constexpr uint32_t kBlendZero = 1;
constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kCullCcw = 3;
constexpr uint32_t kCmpLessEqual = 4;
constexpr uint32_t kCmpAlways = 8;
constexpr uint32_t kStencilKeep = 1;
constexpr uint32_t kBlendOpAdd = 1;
constexpr uint32_t kMaterialColour1 = 1;
constexpr uint32_t kMaterialColour2 = 2;
constexpr uint32_t kDegreeCubic = 3;
constexpr uint32_t kDegreeLinear = 1;
constexpr uint32_t kTopDisable = 1;
constexpr uint32_t kTopSelectArg1 = 2;
constexpr uint32_t kTopModulate = 4;
constexpr uint32_t kTaCurrent = 1;
constexpr uint32_t kTaTexture = 2;
constexpr uint32_t kAddressWrap = 1;
constexpr uint32_t kFilterPoint = 1;

void SetRenderDefaults(std::array<uint32_t, kRenderStateCount>& rs, bool auto_depth) {
  // Must come first: states not listed below stay 0, which also leaves alpha test, alpha blending
  // and fog off.
  rs.fill(0);
  rs[kRsZEnable] = auto_depth ? kTrue : 0;
  rs[kRsFillMode] = kFillSolid;
  rs[kRsShadeMode] = kShadeGouraud;
  rs[kRsZWriteEnable] = kTrue;
  rs[16] = kTrue;  // LASTPIXEL
  // Source times one plus destination times zero writes the source colour unchanged, so turning
  // blending on with these factors alone does not alter the picture.
  rs[kRsSrcBlend] = kBlendOne;
  rs[kRsDestBlend] = kBlendZero;
  rs[kRsCullMode] = kCullCcw;
  rs[kRsZFunc] = kCmpLessEqual;
  rs[kRsAlphaFunc] = kCmpAlways;
  rs[37] = FloatBits(1.0f);                                         // FOGEND
  rs[38] = FloatBits(1.0f);                                         // FOGDENSITY
  for (uint32_t state : {53u, 54u, 55u}) rs[state] = kStencilKeep;  // STENCILFAIL, ZFAIL, PASS
  rs[56] = kCmpAlways;                                              // STENCILFUNC
  rs[58] = 0xFFFFFFFFu;                                             // STENCILMASK
  rs[59] = 0xFFFFFFFFu;                                             // STENCILWRITEMASK
  rs[kRsTextureFactor] = 0xFFFFFFFFu;
  rs[kRsClipping] = kTrue;
  rs[kRsLighting] = kTrue;
  rs[kRsColorVertex] = kTrue;
  rs[kRsLocalViewer] = kTrue;
  rs[kRsDiffuseMaterialSource] = kMaterialColour1;
  rs[146] = kMaterialColour2;  // SPECULARMATERIALSOURCE
  rs[kRsPointSize] = FloatBits(1.0f);
  rs[155] = FloatBits(1.0f);   // POINTSIZE_MIN
  rs[158] = FloatBits(1.0f);   // POINTSCALE_A
  rs[161] = kTrue;             // MULTISAMPLEANTIALIAS
  rs[162] = 0xFFFFFFFFu;       // MULTISAMPLEMASK
  rs[166] = FloatBits(64.0f);  // POINTSIZE_MAX
  rs[168] = 0xFu;              // COLORWRITEENABLE
  rs[kRsBlendOp] = kBlendOpAdd;
  rs[172] = kDegreeCubic;                                              // POSITIONDEGREE
  rs[173] = kDegreeLinear;                                             // NORMALDEGREE
  rs[178] = FloatBits(1.0f);                                           // MINTESSELLATIONLEVEL
  rs[179] = FloatBits(1.0f);                                           // MAXTESSELLATIONLEVEL
  rs[182] = FloatBits(1.0f);                                           // ADAPTIVETESS_Z
  // The counter-clockwise stencil states start with the same operations and comparison as states
  // 53 to 56.
  for (uint32_t state : {186u, 187u, 188u}) rs[state] = kStencilKeep;  // CCW_STENCIL*
  rs[189] = kCmpAlways;                                                // CCW_STENCILFUNC
  for (uint32_t state : {190u, 191u, 192u}) rs[state] = 0xFu;          // COLORWRITEENABLE1..3
  rs[193] = 0xFFFFFFFFu;                                               // BLENDFACTOR
  rs[207] = kBlendOne;                                                 // SRCBLENDALPHA
  rs[208] = kBlendZero;                                                // DESTBLENDALPHA
  rs[209] = kBlendOpAdd;                                               // BLENDOPALPHA
}

}  // namespace

uint32_t FloatBits(float value) {
  uint32_t bits = 0;
  // Copies the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, where a cast
  // would give 1. Copying bytes also avoids reading a float through an integer pointer, which C++
  // does not allow.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float BitsFloat(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

DeviceState DeviceState::Defaults(bool auto_depth, int width, int height) {
  DeviceState state;
  SetRenderDefaults(state.render, auto_depth);
  for (int s = 0; s < kStageCount; ++s) {
    auto& stage = state.stage[static_cast<size_t>(s)];
    stage.fill(0);
    // Only stage 0 starts active, multiplying the texture by the current colour, which at the
    // first stage is the diffuse colour. Stage 1 is disabled, and that ends the cascade for the
    // later stages.
    stage[kTssColorOp] = s == 0 ? kTopModulate : kTopDisable;
    stage[kTssColorArg1] = kTaTexture;
    stage[kTssColorArg2] = kTaCurrent;
    // Stage 0 takes alpha from the texture alone, so diffuse alpha has no effect until the caller
    // changes this operation.
    stage[kTssAlphaOp] = s == 0 ? kTopSelectArg1 : kTopDisable;
    stage[kTssAlphaArg1] = kTaTexture;
    stage[kTssAlphaArg2] = kTaCurrent;
    // Each stage reads the coordinate set of its own number, so stage 1 uses set 1 unless told
    // otherwise.
    stage[11] = static_cast<uint32_t>(s);  // TEXCOORDINDEX
    stage[26] = kTaCurrent;                // COLORARG0
    stage[27] = kTaCurrent;                // ALPHAARG0
    stage[28] = kTaCurrent;                // RESULTARG

    auto& sampler = state.sampler[static_cast<size_t>(s)];
    sampler.fill(0);
    sampler[kSampAddressU] = kAddressWrap;
    sampler[kSampAddressV] = kAddressWrap;
    sampler[3] = kAddressWrap;  // ADDRESSW
    sampler[kSampMagFilter] = kFilterPoint;
    sampler[kSampMinFilter] = kFilterPoint;
    sampler[10] = 1;  // MAXANISOTROPY
  }
  // D3D9 documents no default material; the engine's record starts from white diffuse
  // and ambient, so a device that starts there lights as the record claims.
  state.material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  state.material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
  state.viewport = Viewport{0, 0, width, height, 0.0f, 1.0f};
  return state;
}

uint32_t FvfStride(uint32_t fvf) {
  uint32_t bytes = 0;
  // The mask keeps the position bits, which form one code and not separate flags. For 0x142 the
  // code is 2, so 12 bytes of position, 4 of diffuse and 8 for one coordinate set make 24.
  switch (fvf & 0x00Eu) {
    case kFvfXyz:
      bytes = 12;
      break;
    case 0x004u:
      bytes = 16;
      break;  // XYZRHW
    default:
      return 0;
  }
  if ((fvf & kFvfNormal) != 0) bytes += 12;
  if ((fvf & 0x020u) != 0) bytes += 4;  // PSIZE
  if ((fvf & kFvfDiffuse) != 0) bytes += 4;
  if ((fvf & 0x080u) != 0) bytes += 4;  // SPECULAR
  // Bits 8 to 11 hold the number of coordinate sets, not a flag for each: 0x112 has one set,
  // giving 12 + 12 + 8 = 32.
  bytes += ((fvf >> 8) & 0xFu) * 8;     // two floats per texture coordinate set
  return bytes;
}

uint32_t VerticesFor(uint32_t type, uint32_t primitives) {
  // Without this check an empty strip or fan would claim 1 or 2 vertices. Four triangles need 12
  // vertices as a list but 6 as a strip, where each one after the first adds a single vertex.
  if (primitives == 0) return 0;
  switch (type) {
    case kPointList:
      return primitives;
    case kLineList:
      return primitives * 2;
    case kLineStrip:
      return primitives + 1;
    case kTriangleList:
      return primitives * 3;
    case kTriangleStrip:
    case kTriangleFan:
      return primitives + 2;
    default:
      return 0;
  }
}

}  // namespace zant::platform
