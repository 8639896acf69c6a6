#include "Screenshot.h"

#include <cstring>

#include "PngWriter.h"

namespace zant::demo {

bool WritePng(const std::string& path, const platform::PixelImage& image) {
  // 0xAARRGGBB in memory is B, G, R, A: the writer's rows as they are.
  tools::BgraImage rows;
  rows.width = image.width;
  rows.height = image.height;
  rows.bgra.resize(image.pixels.size() * sizeof(platform::Argb));
  if (!image.pixels.empty()) std::memcpy(rows.bgra.data(), image.pixels.data(), rows.bgra.size());
  return tools::WritePng(path, rows);
}

}  // namespace zant::demo
