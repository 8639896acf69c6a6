// One font of the font cache: its glyph table, the script that defined it and the texture
// it draws from, fetched from the texture cache on first use.
#pragma once

#include <string>

#include "objects/FontData.h"

namespace zant::resources_impl {

struct FontEntry {
  FontData data;
  unsigned script = 0;
  std::string texture;  // texture cache alias or file name
};

}  // namespace zant::resources_impl
