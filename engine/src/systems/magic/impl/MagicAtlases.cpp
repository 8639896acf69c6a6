#include "systems/magic/impl/MagicAtlases.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kernel/kernel.h"

namespace zant::engine_impl {

namespace {

struct Pixels {
  uint8_t* bits = nullptr;
  int pitch = 0;  // pixels per row: the device texture's (padded) width
  int width = 0;
  int height = 0;
};

texture_ptr LoadFrame(const platform::ParticleAtlasJob& job, const std::string& texture_folder) {
  if (!job.data.empty())
    return kernel::graphics->LoadTexture(job.data.data(), static_cast<int>(job.data.size()), 0, nullptr);
  if (job.file.empty()) return {};
  const std::string path = texture_folder + job.file;
  return kernel::graphics->LoadTexture(path.c_str(), 0, 0, nullptr);
}

// Rows are copied when the frame keeps its size; otherwise each target texel takes the
// source texel at trunc(x / scale). Texels that would fall outside the atlas are left
// out: the rectangle comes from data.
void DrawFrame(const Pixels& to, const uint8_t* from, int from_pitch, int image_width, int image_height,
               const platform::ParticleAtlasJob& job) {
  if (image_width <= 0 || image_height <= 0 || job.width <= 0 || job.height <= 0) return;
  const bool same = job.width == image_width && job.height == image_height;
  const float scale_x = static_cast<float>(job.width) / static_cast<float>(image_width);
  const float scale_y = static_cast<float>(job.height) / static_cast<float>(image_height);
  const int x0 = std::max(job.x, 0), x1 = std::min(job.x + job.width, to.width);
  const int y0 = std::max(job.y, 0), y1 = std::min(job.y + job.height, to.height);
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y) {
    const int row = y - job.y;
    const int source_row = same ? row : std::min(static_cast<int>(static_cast<float>(row) / scale_y), image_height - 1);
    const uint8_t* source = from + static_cast<size_t>(source_row) * static_cast<size_t>(from_pitch) * 4;
    uint8_t* target = to.bits + (static_cast<size_t>(y) * static_cast<size_t>(to.pitch) + static_cast<size_t>(x0)) * 4;
    if (same) {
      std::memcpy(target, source + static_cast<size_t>(x0 - job.x) * 4, static_cast<size_t>(x1 - x0) * 4);
      continue;
    }
    for (int x = x0; x < x1; ++x, target += 4) {
      const int column = std::min(static_cast<int>(static_cast<float>(x - job.x) / scale_x), image_width - 1);
      std::memcpy(target, source + static_cast<size_t>(column) * 4, 4);
    }
  }
}

}  // namespace

texture_ptr DrawAtlas(const platform::ParticleAtlas& atlas, const std::string& texture_folder) {
  if (!kernel::graphics.IsAlive() || atlas.width <= 0 || atlas.height <= 0) return {};
  texture_ptr texture = kernel::graphics->CreateTexture(atlas.width, atlas.height);
  if (!texture) return {};
  Pixels to;
  to.bits = static_cast<uint8_t*>(texture->Lock(false));
  if (!to.bits) return texture;
  to.pitch = texture->GetWidth();
  to.width = std::min(atlas.width, texture->GetWidth());
  to.height = std::min(atlas.height, texture->GetHeight());
  // The padding between frames must stay transparent (filtering reads across it): a new
  // texture is, and clearing it again would write every page of the atlas.
  for (const platform::ParticleAtlasJob& job : atlas.jobs) {
    texture_ptr frame = LoadFrame(job, texture_folder);
    if (!frame) continue;
    const auto* from = static_cast<const uint8_t*>(frame->Lock(true));
    if (!from) continue;
    // The image sits in the top-left corner of a texture padded to powers of two: rows
    // step by the texture's width, the picture ends at the image's.
    DrawFrame(to, from, frame->GetWidth(), frame->GetImageWidth(), frame->GetImageHeight(), job);
    frame->Unlock();
  }
  texture->Unlock();
  return texture;
}

}  // namespace zant::engine_impl
