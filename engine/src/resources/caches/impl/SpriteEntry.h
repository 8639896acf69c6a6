// One sprite alias of the sprite cache: the description it hands out and what the cache
// needs to fill the description's texture, render state and grid frames on first use.
#pragma once

#include <string>

#include "resources/SpriteDesc.h"

namespace zant::resources_impl {

struct SpriteEntry {
  SpriteDesc desc;
  unsigned script = 0;
  std::string texture_alias;  // texture cache alias or file name
  std::string render_state_alias;
  int frame_count = 0;
  float frame_duration = 0.0f;  // seconds, kept as read (zero or negative included)
  int frames_in_row = -1;
  bool grid = false;  // frames are laid out on the texture at first use
};

}  // namespace zant::resources_impl
