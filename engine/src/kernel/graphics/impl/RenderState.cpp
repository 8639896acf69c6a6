/*
 * Defines when two render-state records count as equal: by value, over single fields and
 * two-element arrays alike. PairEqual serves the arrays and operator== joins all the results.
 */
#include "kernel/RenderState.h"

namespace zant {

namespace {

// Takes references to arrays because the built-in == on two arrays would compare their addresses,
// not their elements.
bool PairEqual(const int (&a)[2], const int (&b)[2]) { return a[0] == b[0] && a[1] == b[1]; }

}  // namespace

// A field missing from this chain would not count: records differing only there would compare
// equal. The fields listed after `extended` are compared whatever its value.
bool operator==(const RenderState& a, const RenderState& b) {
  return a.z_enable == b.z_enable && a.fill_mode == b.fill_mode && a.cull_mode == b.cull_mode &&
         a.clipping == b.clipping && a.alpha_test == b.alpha_test && a.alpha_func == b.alpha_func &&
         a.alpha_ref == b.alpha_ref && a.alpha_blend == b.alpha_blend && a.blend_op == b.blend_op &&
         a.src_blend == b.src_blend && a.dest_blend == b.dest_blend && PairEqual(a.color_op, b.color_op) &&
         PairEqual(a.color_arg1, b.color_arg1) && PairEqual(a.color_arg2, b.color_arg2) &&
         PairEqual(a.alpha_op, b.alpha_op) && PairEqual(a.alpha_arg1, b.alpha_arg1) &&
         PairEqual(a.alpha_arg2, b.alpha_arg2) && a.extended == b.extended && a.z_write == b.z_write &&
         a.fog == b.fog && a.normalize_normals == b.normalize_normals && a.specular == b.specular &&
         a.lighting == b.lighting && a.shade_mode == b.shade_mode && a.diffuse == b.diffuse && a.ambient == b.ambient &&
         a.specular_color == b.specular_color && a.emissive == b.emissive && a.power == b.power &&
         a.point_size == b.point_size && PairEqual(a.address_u, b.address_u) && PairEqual(a.address_v, b.address_v) &&
         PairEqual(a.mip_filter, b.mip_filter) && PairEqual(a.mag_filter, b.mag_filter) &&
         PairEqual(a.min_filter, b.min_filter);
}

}  // namespace zant
