/*
 * Prints recorded device calls as text, compares them field by field, and decodes the vertex bytes
 * a draw carried. ToString hands the call variant to CallPrinter, which has an overload for each
 * call struct and leans on small helpers for hex, colours, objects and present parameters.
 * Comparison is built from the bottom up: value types such as Material and PixelRect get their
 * operators first, the call structs use those, and RecordedCall compares the variant and the
 * result. Text and equality cover different fields, so two calls that print alike can still be
 * unequal. DecodeVertices stands apart from both and reads only a draw's DrawnData.
 */
#include "platform/graphics/headless/RecordedCall.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace zant::platform {
namespace {

// The tuple holds references into p, so it must not outlive p. Equality of PresentParameters rests
// on this list alone: a field missing here would be ignored by the comparison.
auto Tie(const PresentParameters& p) {
  return std::tie(p.back_buffer_width, p.back_buffer_height, p.back_buffer_format, p.back_buffer_count, p.swap_effect,
                  p.windowed, p.enable_auto_depth_stencil, p.auto_depth_stencil_format, p.refresh_rate,
                  p.presentation_interval);
}

// Pointers print as null or as a fixed word, because addresses change from run to run and would
// make the text useless for comparing. Two different textures therefore both print as "tex",
// although operator== tells them apart.
const char* Object(const void* object, const char* kind) { return object == nullptr ? "null" : kind; }

// Uses a stream of its own so that std::hex does not stick to the caller's stream and turn later
// numbers into hex. Digits are upper case and not zero-padded: 255 gives "0xFF" and 0 gives "0x0".
std::string Hex(uint32_t value) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << value;
  return out.str();
}

// Spaces separate the components, since commas already separate the arguments around them.
std::string Colour(const ColourValue& c) {
  std::ostringstream out;
  out << "{" << c.r << " " << c.g << " " << c.b << " " << c.a << "}";
  return out.str();
}

// The depth format prints as 0 when the automatic depth buffer is off, whatever the field holds.
// Tie still compares the stored format, so two parameter sets that differ only there print the
// same and are not equal.
std::string Parameters(const PresentParameters& p) {
  std::ostringstream out;
  out << p.back_buffer_width << "x" << p.back_buffer_height << ", format " << p.back_buffer_format << ", "
      << p.back_buffer_count << " buffers, swap " << p.swap_effect << ", " << (p.windowed ? "windowed" : "full screen")
      << ", depth " << (p.enable_auto_depth_stencil ? p.auto_depth_stencil_format : 0) << ", refresh " << p.refresh_rate
      << ", interval " << Hex(p.presentation_interval);
  return out.str();
}

// Visitor for std::visit, which needs a matching overload for every alternative of DeviceCall: a
// new call kind added to the variant does not compile until it gets an operator here. Arguments
// print in the call's order, and the DrawnData of a draw is left out.
struct CallPrinter {
  // Being a reference, it can be written to from the const operators; the stream has to outlive
  // the printer.
  std::ostream& out;

  void operator()(const CreateDeviceCall& c) const {
    out << "CreateDevice(" << Parameters(c.parameters) << ", " << Hex(c.behaviour_flags) << ")";
  }
  void operator()(const ResetCall& c) const { out << "Reset(" << Parameters(c.parameters) << ")"; }
  void operator()(const ReleaseDeviceCall&) const { out << "ReleaseDevice()"; }
  void operator()(const TestCooperativeLevelCall&) const { out << "TestCooperativeLevel()"; }
  void operator()(const CreateTextureCall& c) const {
    out << "CreateTexture(" << c.width << ", " << c.height << ", " << c.levels << ", " << Hex(c.usage) << ", "
        << c.format << ", " << c.pool << ")";
  }
  void operator()(const CreateDepthStencilSurfaceCall& c) const {
    out << "CreateDepthStencilSurface(" << c.width << ", " << c.height << ", " << c.format << ")";
  }
  void operator()(const CreateVertexBufferCall& c) const {
    out << "CreateVertexBuffer(" << c.size << ", " << Hex(c.usage) << ", " << Hex(c.fvf) << ", " << c.pool << ")";
  }
  void operator()(const CreateIndexBufferCall& c) const {
    out << "CreateIndexBuffer(" << c.size << ", " << Hex(c.usage) << ", " << c.pool << ")";
  }
  // One struct serves six calls, and each kind prints only the fields that matter to it. The
  // locked object is not printed, though equality does compare it.
  void operator()(const LockCall& c) const {
    // There is no default branch, so a new kind without a case here would print nothing at all.
    switch (c.kind) {
      case LockCall::LockRect:
        out << "LockRect(" << c.level << ", ";
        // With whole set the rectangle is not shown, even if rect holds values; operator== still
        // compares them.
        if (c.whole) {
          out << "whole";
        } else {
          out << "{" << c.rect.left << ", " << c.rect.top << ", " << c.rect.right << ", " << c.rect.bottom << "}";
        }
        out << ", " << Hex(c.flags) << ")";
        break;
      case LockCall::UnlockRect:
        out << "UnlockRect(" << c.level << ")";
        break;
      case LockCall::LockVertexBuffer:
        out << "LockVertexBuffer(" << c.offset << ", " << c.size << ", " << Hex(c.flags) << ")";
        break;
      case LockCall::UnlockVertexBuffer:
        out << "UnlockVertexBuffer()";
        break;
      case LockCall::LockIndexBuffer:
        out << "LockIndexBuffer(" << c.offset << ", " << c.size << ", " << Hex(c.flags) << ")";
        break;
      case LockCall::UnlockIndexBuffer:
        out << "UnlockIndexBuffer()";
        break;
    }
  }
  void operator()(const SetRenderTargetCall& c) const {
    out << "SetRenderTarget(" << Object(c.surface, "surface") << ")";
  }
  void operator()(const SetDepthStencilSurfaceCall& c) const {
    out << "SetDepthStencilSurface(" << Object(c.surface, "surface") << ")";
  }
  // The value prints as a decimal integer, so a state that takes a float passed as its bits shows
  // those bits: 1.0f appears as 1065353216.
  void operator()(const SetRenderStateCall& c) const { out << "SetRenderState(" << c.state << ", " << c.value << ")"; }
  void operator()(const SetTextureStageStateCall& c) const {
    out << "SetTextureStageState(" << c.stage << ", " << c.type << ", " << c.value << ")";
  }
  void operator()(const SetSamplerStateCall& c) const {
    out << "SetSamplerState(" << c.sampler << ", " << c.type << ", " << c.value << ")";
  }
  // Prints all sixteen values row by row, with spaces inside a row and " | " between rows: an
  // identity matrix gives [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1].
  void operator()(const SetTransformCall& c) const {
    out << "SetTransform(" << c.kind << ", [";
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) out << (column == 0 ? "" : " ") << c.matrix.m[row][column];
      out << (row < 3 ? " | " : "");
    }
    out << "])";
  }
  void operator()(const SetViewportCall& c) const {
    const Viewport& v = c.viewport;
    out << "SetViewport(" << v.x << ", " << v.y << ", " << v.width << ", " << v.height << ", " << v.min_z << ", "
        << v.max_z << ")";
  }
  void operator()(const SetMaterialCall& c) const {
    const Material& m = c.material;
    out << "SetMaterial(" << Colour(m.diffuse) << ", " << Colour(m.ambient) << ", " << Colour(m.specular) << ", "
        << Colour(m.emissive) << ", " << m.power << ")";
  }
  // Only the index, type and diffuse colour are shown. Lights that differ in position, range or
  // another field print the same but compare unequal, so a failed comparison may show two
  // identical lines.
  void operator()(const SetLightCall& c) const {
    const Light& l = c.light;
    out << "SetLight(" << c.index << ", type " << l.type << ", diffuse " << Colour(l.diffuse) << ")";
  }
  void operator()(const LightEnableCall& c) const {
    out << "LightEnable(" << c.index << ", " << (c.enable ? 1 : 0) << ")";
  }
  void operator()(const SetTextureCall& c) const {
    out << "SetTexture(" << c.stage << ", " << Object(c.texture, "tex") << ")";
  }
  void operator()(const SetFvfCall& c) const { out << "SetFvf(" << Hex(c.fvf) << ")"; }
  void operator()(const SetStreamSourceCall& c) const {
    out << "SetStreamSource(" << Object(c.buffer, "vb") << ", " << c.stride << ")";
  }
  void operator()(const SetIndicesCall& c) const { out << "SetIndices(" << Object(c.buffer, "ib") << ")"; }
  // Samples the first two and the last red entries to keep the line short; green and blue do not
  // appear, while equality checks all three channels in full.
  void operator()(const SetGammaRampCall& c) const {
    out << "SetGammaRamp(" << c.ramp.red[0] << ", " << c.ramp.red[1] << ", ..., " << c.ramp.red[255] << ")";
  }
  void operator()(const BeginSceneCall&) const { out << "BeginScene()"; }
  void operator()(const EndSceneCall&) const { out << "EndScene()"; }
  // Hex does not pad, so a colour with zero alpha loses its leading digits: 0x00336699 prints as
  // 0x336699.
  void operator()(const ClearCall& c) const {
    out << "Clear(" << Hex(c.flags) << ", " << Hex(c.colour) << ", " << c.z << ", " << c.stencil << ")";
  }
  void operator()(const DrawPrimitiveCall& c) const {
    out << "DrawPrimitive(" << c.type << ", " << c.start_vertex << ", " << c.primitive_count << ")";
  }
  void operator()(const DrawIndexedPrimitiveCall& c) const {
    out << "DrawIndexedPrimitive(" << c.type << ", " << c.base_vertex << ", " << c.min_vertex << ", " << c.vertex_count
        << ", " << c.start_index << ", " << c.primitive_count << ")";
  }
  void operator()(const PresentCall&) const { out << "Present()"; }
};

// Copies the bytes instead of casting the pointer, because a vertex part may sit at an address not
// aligned for float and a cast would break the aliasing rules. Four bytes must be readable at the
// pointer.
float ReadFloat(const uint8_t* at) {
  float value = 0.0f;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

// Walks each vertex in the fixed order of Direct3D 9 vertex formats: position, normal, point size,
// diffuse, specular, texture coordinates. The pointer moves on only past parts the format has.
// With XYZRHW, diffuse and one texture set, the position is at 0, the colour at 16, u at 20 and v
// at 24, 28 bytes in all. Offsets come from fvf and not from the stride, so the stride must cover
// every part that fvf names.
std::vector<DrawnVertex> DecodeVertices(const DrawnData& drawn) {
  std::vector<DrawnVertex> vertices;
  // A default DrawnData has stride 0; returning early gives no vertices and avoids dividing by
  // zero below.
  if (drawn.stride == 0) return vertices;
  // Whole vertices only: 50 bytes at a stride of 24 give 2, and the last 2 bytes are ignored.
  const size_t count = drawn.vertices.size() / drawn.stride;
  vertices.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // Each vertex starts from its own index times the stride, so bytes the format does not name at
    // the end of one vertex cannot shift the next.
    const uint8_t* at = drawn.vertices.data() + i * drawn.stride;
    DrawnVertex v;
    v.x = ReadFloat(at);
    v.y = ReadFloat(at + 4);
    v.z = ReadFloat(at + 8);
    at += (drawn.fvf & 0x00Eu) == 0x004u ? 16 : 12;  // XYZRHW carries a fourth float
    if ((drawn.fvf & kFvfNormal) != 0) {
      v.nx = ReadFloat(at);
      v.ny = ReadFloat(at + 4);
      v.nz = ReadFloat(at + 8);
      at += 12;
    }
    // The point size has no place in DrawnVertex, but it must be stepped over or the colour would
    // be read from its bytes.
    if ((drawn.fvf & 0x020u) != 0) at += 4;  // PSIZE
    if ((drawn.fvf & kFvfDiffuse) != 0) {
      // The colour is copied as raw bytes in memory order, with no channel swapping.
      std::memcpy(&v.colour, at, sizeof v.colour);
      at += 4;
    }
    // Skipped for the same reason as the point size: the texture coordinates come after it.
    if ((drawn.fvf & 0x080u) != 0) at += 4;  // SPECULAR
    // Bits 8 to 11 of the format hold the number of texture coordinate sets, so 0x200 means two.
    // Only the first set is read, as two floats, and since nothing is read after it the pointer
    // need not move.
    if (((drawn.fvf >> 8) & 0xFu) > 0) {
      v.u = ReadFloat(at);
      v.v = ReadFloat(at + 4);
    }
    vertices.push_back(v);
  }
  return vertices;
}

bool operator==(const PresentParameters& a, const PresentParameters& b) { return Tie(a) == Tie(b); }
bool operator==(const Viewport& a, const Viewport& b) {
  return std::tie(a.x, a.y, a.width, a.height, a.min_z, a.max_z) ==
         std::tie(b.x, b.y, b.width, b.height, b.min_z, b.max_z);
}
bool operator==(const ColourValue& a, const ColourValue& b) {
  return std::tie(a.r, a.g, a.b, a.a) == std::tie(b.r, b.g, b.b, b.a);
}
// The four colours compare through the ColourValue operator above, and the power directly.
bool operator==(const Material& a, const Material& b) {
  return std::tie(a.diffuse, a.ambient, a.specular, a.emissive, a.power) ==
         std::tie(b.diffuse, b.ambient, b.specular, b.emissive, b.power);
}
// The position and direction go through std::equal because == on plain arrays would compare their
// addresses, not their contents.
bool operator==(const Light& a, const Light& b) {
  return std::tie(a.type, a.diffuse, a.specular, a.ambient, a.range, a.falloff, a.attenuation0, a.attenuation1,
                  a.attenuation2, a.theta, a.phi) == std::tie(b.type, b.diffuse, b.specular, b.ambient, b.range,
                                                              b.falloff, b.attenuation0, b.attenuation1, b.attenuation2,
                                                              b.theta, b.phi) &&
         std::equal(a.position, a.position + 3, b.position) && std::equal(a.direction, a.direction + 3, b.direction);
}
bool operator==(const PixelRect& a, const PixelRect& b) {
  return std::tie(a.left, a.top, a.right, a.bottom) == std::tie(b.left, b.top, b.right, b.bottom);
}
// Every one of the 256 entries of each channel must match, not just those the printed form shows.
bool operator==(const GammaRamp& a, const GammaRamp& b) {
  return std::equal(a.red, a.red + 256, b.red) && std::equal(a.green, a.green + 256, b.green) &&
         std::equal(a.blue, a.blue + 256, b.blue);
}

bool operator==(const CreateDeviceCall& a, const CreateDeviceCall& b) {
  return a.parameters == b.parameters && a.behaviour_flags == b.behaviour_flags;
}
bool operator==(const ResetCall& a, const ResetCall& b) { return a.parameters == b.parameters; }
// A call without arguments has nothing to differ in, so any two are equal; the variant still needs
// the operator for its own comparison.
bool operator==(const ReleaseDeviceCall&, const ReleaseDeviceCall&) { return true; }
bool operator==(const TestCooperativeLevelCall&, const TestCooperativeLevelCall&) { return true; }
bool operator==(const CreateTextureCall& a, const CreateTextureCall& b) {
  return std::tie(a.width, a.height, a.levels, a.usage, a.format, a.pool) ==
         std::tie(b.width, b.height, b.levels, b.usage, b.format, b.pool);
}
bool operator==(const CreateDepthStencilSurfaceCall& a, const CreateDepthStencilSurfaceCall& b) {
  return std::tie(a.width, a.height, a.format) == std::tie(b.width, b.height, b.format);
}
bool operator==(const CreateVertexBufferCall& a, const CreateVertexBufferCall& b) {
  return std::tie(a.size, a.usage, a.fvf, a.pool) == std::tie(b.size, b.usage, b.fvf, b.pool);
}
bool operator==(const CreateIndexBufferCall& a, const CreateIndexBufferCall& b) {
  return std::tie(a.size, a.usage, a.pool) == std::tie(b.size, b.usage, b.pool);
}
// Every field counts, even those the kind does not use. Two UnlockVertexBuffer calls with
// different leftover offsets are unequal, so fields a kind does not need should stay at the same
// values on both sides. The object is part of it too, so equal locks on two buffers differ.
bool operator==(const LockCall& a, const LockCall& b) {
  return std::tie(a.kind, a.object, a.level, a.whole, a.rect, a.offset, a.size, a.flags) ==
         std::tie(b.kind, b.object, b.level, b.whole, b.rect, b.offset, b.size, b.flags);
}
// Surfaces are compared by address: two surfaces of the same size and format are still different
// targets.
bool operator==(const SetRenderTargetCall& a, const SetRenderTargetCall& b) { return a.surface == b.surface; }
bool operator==(const SetDepthStencilSurfaceCall& a, const SetDepthStencilSurfaceCall& b) {
  return a.surface == b.surface;
}
bool operator==(const SetRenderStateCall& a, const SetRenderStateCall& b) {
  return a.state == b.state && a.value == b.value;
}
bool operator==(const SetTextureStageStateCall& a, const SetTextureStageStateCall& b) {
  return std::tie(a.stage, a.type, a.value) == std::tie(b.stage, b.type, b.value);
}
bool operator==(const SetSamplerStateCall& a, const SetSamplerStateCall& b) {
  return std::tie(a.sampler, a.type, a.value) == std::tie(b.sampler, b.type, b.value);
}
bool operator==(const SetTransformCall& a, const SetTransformCall& b) {
  return a.kind == b.kind && a.matrix == b.matrix;
}
bool operator==(const SetViewportCall& a, const SetViewportCall& b) { return a.viewport == b.viewport; }
bool operator==(const SetMaterialCall& a, const SetMaterialCall& b) { return a.material == b.material; }
bool operator==(const SetLightCall& a, const SetLightCall& b) { return a.index == b.index && a.light == b.light; }
bool operator==(const LightEnableCall& a, const LightEnableCall& b) {
  return a.index == b.index && a.enable == b.enable;
}
// As with surfaces, the texture's identity counts and not its contents.
bool operator==(const SetTextureCall& a, const SetTextureCall& b) {
  return a.stage == b.stage && a.texture == b.texture;
}
bool operator==(const SetFvfCall& a, const SetFvfCall& b) { return a.fvf == b.fvf; }
bool operator==(const SetStreamSourceCall& a, const SetStreamSourceCall& b) {
  return a.buffer == b.buffer && a.stride == b.stride;
}
bool operator==(const SetIndicesCall& a, const SetIndicesCall& b) { return a.buffer == b.buffer; }
bool operator==(const SetGammaRampCall& a, const SetGammaRampCall& b) { return a.ramp == b.ramp; }
bool operator==(const BeginSceneCall&, const BeginSceneCall&) { return true; }
bool operator==(const EndSceneCall&, const EndSceneCall&) { return true; }
// The depth compares as a float, so 0.0 equals -0.0, and a NaN depth makes a call unequal even to
// itself.
bool operator==(const ClearCall& a, const ClearCall& b) {
  return a.flags == b.flags && a.colour == b.colour && a.z == b.z && a.stencil == b.stencil;
}
bool operator==(const DrawPrimitiveCall& a, const DrawPrimitiveCall& b) {
  return std::tie(a.type, a.start_vertex, a.primitive_count) == std::tie(b.type, b.start_vertex, b.primitive_count);
}
bool operator==(const DrawIndexedPrimitiveCall& a, const DrawIndexedPrimitiveCall& b) {
  return std::tie(a.type, a.base_vertex, a.min_vertex, a.vertex_count, a.start_index, a.primitive_count) ==
         std::tie(b.type, b.base_vertex, b.min_vertex, b.vertex_count, b.start_index, b.primitive_count);
}
bool operator==(const PresentCall&, const PresentCall&) { return true; }

// The variant comparison checks the kind first and calls a struct's operator only when both sides
// hold the same kind. The result counts as well: the same call is unequal if it succeeded once and
// failed once.
bool operator==(const RecordedCall& a, const RecordedCall& b) { return a.call == b.call && a.result == b.result; }

// Writes to a fresh stream, so numbers always get the default format: 1.0f prints as "1".
std::string ToString(const DeviceCall& call) {
  std::ostringstream out;
  std::visit(CallPrinter{out}, call);
  return out.str();
}

// The call is turned into a string first, so hex or precision flags set on the caller's stream do
// not change its numbers.
std::ostream& operator<<(std::ostream& out, const RecordedCall& recorded) {
  return out << ToString(recorded.call) << " -> " << DeviceResultName(recorded.result);
}

}  // namespace zant::platform
