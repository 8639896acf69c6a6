// A light for IGraphics::SetLight. Colours are red, green, blue, alpha; cones in degrees.
#pragma once

namespace zant {

struct LightDesc {
  float ambient[4] = {0, 0, 0, 0};
  float diffuse[4] = {0, 0, 0, 0};
  float specular[4] = {0, 0, 0, 0};
  float attenuation[3] = {0, 0, 0};
  float outer_cone = 45.0f;
  float inner_cone = 0.0f;
  float falloff = 2.0f;
  float position[3] = {0, 0, 0};
  float direction[3] = {0, 0, 0};
  float range = 100.0f;
  int type = 1;  // 1 point, 2 spot, 3 directional
};

}  // namespace zant
