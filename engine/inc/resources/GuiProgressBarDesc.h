// The progress bar kind: its type, discrete pieces, a crest and colour stages.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/vec2.h"

namespace zant {

namespace progress_type {
enum : int { LINEAR = 0, DISCRETE_SINGLE = 1, DISCRETE_MULTIPLE = 2, MULTI_IMAGE = 3 };
}

struct GuiProgressDiscrete {
  std::string sprite;
  core::vec2 size;
  core::vec2 offset;
};

struct GuiProgressBarDesc {
  bool linear_colors = false;  // stages joined linearly rather than by a spline
  int type = progress_type::LINEAR;
  bool vertical = false;
  core::vec2 size;  // width, height
  float fill_speed = 0.0f;
  std::vector<GuiProgressDiscrete> discretes;
  bool has_crest = false;
  std::string crest;  // sprite alias, or emitter name when crest_is_emitter
  bool crest_is_emitter = false;
  core::vec2 crest_size;
  core::vec2 crest_offset;
  // Blend a sprite crest's size between the stages around the percentage. No script
  // sets it.
  bool crest_interpolate = false;
  std::map<int, core::vec2> crest_sizes;  // percent -> size
  bool has_colors = false;                // colors is not empty
  std::map<int, uint32_t> colors;         // percent -> ARGB
};

}  // namespace zant
