/*
 * Puts test images and scripts into the in-memory file system, where the caches find them by name,
 * and counts the textures that the recording device was asked to create.
 */
#include "CacheFixture.h"

#include <variant>

#include "support/TestImages.h"

namespace zant::test {

CacheFixture::CacheFixture(const GraphicsDesc& desc) : graphics(desc) {}

void CacheFixture::AddPng(const std::string& name, int width, int height, uint32_t argb) {
  BgraImage image{width, height, {}};
  image.bytes.resize(static_cast<size_t>(width) * height * 4);
  // The lowest byte goes first, giving B, G, R, A in memory: 0xFF102030 is stored as 30 20 10 FF.
  for (size_t i = 0; i < image.bytes.size(); i += 4) {
    image.bytes[i + 0] = static_cast<uint8_t>(argb);
    image.bytes[i + 1] = static_cast<uint8_t>(argb >> 8);
    image.bytes[i + 2] = static_cast<uint8_t>(argb >> 16);
    image.bytes[i + 3] = static_cast<uint8_t>(argb >> 24);
  }
  const std::vector<uint8_t> png = EncodePng(image);
  files->files[name] = std::string(png.begin(), png.end());
}

void CacheFixture::AddScript(const std::string& name, const std::string& body, const std::string& root_attributes) {
  // The joining space is added only when there are root attributes.
  AddFile(name, "<ResourceScript" + (root_attributes.empty() ? "" : " " + root_attributes) + ">" + body +
                    "</ResourceScript>");
}

int CacheFixture::TextureCreations() {
  int count = 0;
  for (const platform::RecordedCall& recorded : graphics.device().Calls())
    if (std::holds_alternative<platform::CreateTextureCall>(recorded.call)) ++count;
  return count;
}

}  // namespace zant::test
