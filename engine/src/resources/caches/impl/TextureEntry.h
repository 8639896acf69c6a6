// One entry of the texture cache: a script's Texture element, a texture loaded by file name, a grey copy, or a texture
// handed over with AddTexture.
#pragma once

#include <string>

#include "kernel/ITexture.h"

namespace zant::resources_impl {

struct TextureEntry {
  // Where the entry came from, which is also how its texture is made again after a purge.
  enum class Origin { Script, Lookup, Gray, Added };

  texture_ptr texture;  // null until loaded, and again after a purge
  unsigned script = 0;  // 0 for entries not read from a script
  std::string file;     // the script's file; empty for every other origin
  int flags = 0;        // the script's load flags: 1 mipmaps, 2 grey

  Origin origin = Origin::Script;
  // A lookup entry loads again from the name (normalised) and flags it was asked with.
  std::string requested;
  int requested_flags = 0;
  // A purged grey copy is made again by the next GetGrayTexture, from the texture it is
  // given then: keeping the source here would keep it from ever being purged.
};

}  // namespace zant::resources_impl
