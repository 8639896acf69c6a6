// One set of render states, in Direct3D 9's numbering. Sets are registered with the
// graphics device and named by an integer handle; handle 0 means the states in force.
#pragma once

#include <cstdint>

namespace zant {

struct RenderState {
  bool z_enable = false;
  int fill_mode = 3;  // solid
  int cull_mode = 1;  // none
  bool clipping = false;
  bool alpha_test = true;
  int alpha_func = 7;  // greater or equal
  int alpha_ref = 1;
  bool alpha_blend = true;
  int blend_op = 1;            // add
  int src_blend = 5;           // source alpha
  int dest_blend = 6;          // inverse source alpha
  int color_op[2] = {4, 1};    // modulate; disable
  int color_arg1[2] = {3, 1};  // texture factor
  int color_arg2[2] = {2, 1};  // texture
  int alpha_op[2] = {4, 1};
  int alpha_arg1[2] = {3, 1};
  int alpha_arg2[2] = {2, 1};
  bool extended = false;  // the group below is applied only when either record has it
  bool z_write = true;
  bool fog = false;
  bool normalize_normals = false;
  bool specular = false;
  bool lighting = false;
  int shade_mode = 1;  // flat
  uint32_t diffuse = 0xFFFFFFFF;
  uint32_t ambient = 0xFFFFFFFF;
  uint32_t specular_color = 0;
  uint32_t emissive = 0;
  float power = 0.0f;
  float point_size = 1.0f;
  int address_u[2] = {3, 3};  // clamp
  int address_v[2] = {3, 3};
  int mip_filter[2] = {2, 2};  // linear
  int mag_filter[2] = {2, 2};
  int min_filter[2] = {1, 1};  // point

  int GetBlendOp() const { return blend_op; }
  int GetSrcBlend() const { return src_blend; }
  int GetDestBlend() const { return dest_blend; }
  // Sets each member whose argument is non-zero.
  void SetBlendFunc(int op, int src, int dest) {
    if (op != 0) blend_op = op;
    if (src != 0) src_blend = src;
    if (dest != 0) dest_blend = dest;
  }
};

bool operator==(const RenderState& a, const RenderState& b);
inline bool operator!=(const RenderState& a, const RenderState& b) { return !(a == b); }

}  // namespace zant
