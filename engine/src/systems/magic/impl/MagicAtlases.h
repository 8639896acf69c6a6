// The atlas textures of the Magic system: the library says where each frame goes, the
// engine draws the frame images into textures of its own.
#pragma once

#include <string>
#include <vector>

#include "kernel/ITexture.h"
#include "platform/particles/IParticleLibrary.h"

namespace zant::engine_impl {

struct MagicAtlas {
  platform::ParticleAtlas desc;
  texture_ptr texture;  // null when the device could not make it
};

// Where one particle type draws from: its atlas and its own frames' places, by frame index.
struct MagicTypeBinding {
  int atlas = -1;
  std::vector<platform::ParticleFrameUv> frames;
};

// A texture of the atlas's size (unnamed, so it can be written) with every frame drawn
// into its rectangle: inline PNG data, or texture_folder + the frame's file through
// kernel::fs. Frames whose image cannot be loaded stay transparent.
texture_ptr DrawAtlas(const platform::ParticleAtlas& atlas, const std::string& texture_folder);

}  // namespace zant::engine_impl
