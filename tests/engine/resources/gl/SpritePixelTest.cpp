// A grid sprite drawn from its description on the real GL back end. Its frames' texture
// coordinates come from the rect over the texture's padded size: taking the image size
// instead shifts every frame but the first into its neighbour or the padding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/crush_exception.h"
#include "kernel/graphics/IGraphicsManager.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/kernel.h"
#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"
#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "support/MemoryFileSystem.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/ScopedEnv.h"
#include "support/StubEngineWindow.h"
#include "support/TestImages.h"

namespace zant::test {
namespace {

constexpr int kCell = 32;
// Opaque red, green and blue as 0xAARRGGBB, one for each cell from left to right.
constexpr uint32_t kCellColours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

class SpritePixels : public RealGlGraphicsTest {
protected:
  SpritePixels() : RealGlGraphicsTest("Quillomar sprite pixels") {}

  // Three 32 × 32 cells side by side: 96 × 32, which the device pads to 128 × 32.
  void AddCells(const std::string& name) {
    BgraImage image{3 * kCell, kCell, {}};
    image.bytes.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        // Integer division picks the cell: columns 0 to 31 give 0, 32 to 63 give 1 and 64 to 95
        // give 2.
        const uint32_t colour = kCellColours[x / kCell];
        uint8_t* pixel = &image.bytes[(static_cast<size_t>(y) * image.width + x) * 4];
        // Writes the lowest byte first, which gives the order blue, green, red, alpha: 0xFFFF0000
        // becomes 00 00 FF FF.
        for (int byte = 0; byte < 4; ++byte) pixel[byte] = static_cast<uint8_t>(colour >> (8 * byte));
      }
    const std::vector<uint8_t> png = EncodePng(image);
    files->files[name] = std::string(png.begin(), png.end());
  }

  ScopedRecordingLog log;
  ScopedMemoryFileSystem files;
};

// The rect describes the first cell only, and the other two frames follow from frames and
// frames_in_row. Each frame is drawn at its own size and must show a single colour, that of its
// own cell.
TEST_F(SpritePixels, GridFramesOfAPaddedSheetShowTheirOwnCells) {
  AddCells("cells.png");
  files->files["sprites.xml"] =
      R"(<ResourceScript><Sprite alias="cells" texture="cells.png" rect="0 0 32 32" frames="3" frames_in_row="3"/>)"
      R"(</ResourceScript>)";
  // The caches live on the stack and are handed on as singleton pointers that share this flag. It
  // is declared before them, and each cache before the ones that use it, so that they are
  // destroyed in the reverse order.
  bool alive = true;
  resources_impl::CXmlCache xml(false);
  resources_impl::CRenderStateCache render_states(core::singleton_ptr<IXmlCache>(&xml, &alive), nullptr);
  resources_impl::CTextureCache textures(nullptr, false, core::singleton_ptr<IXmlCache>(&xml, &alive));
  resources_impl::CSpriteCache sprites("sprites.xml", false, 60.0f, core::singleton_ptr<IXmlCache>(&xml, &alive),
                                       core::singleton_ptr<IRenderStateCache>(&render_states, &alive),
                                       core::singleton_ptr<ITextureCache>(&textures, &alive));

  const SpriteDesc desc = sprites.GetSprite("cells");
  ASSERT_TRUE(desc.quad.texture);
  // The padding is the point of the test: were the texture as wide as its image, dividing by
  // either width would give the same coordinates and the pixels would prove nothing.
  ASSERT_EQ(128, desc.quad.texture->GetWidth());
  ASSERT_EQ(96, desc.quad.texture->GetImageWidth());
  ASSERT_EQ(3u, desc.frames.size());

  const platform::PixelImage image = Frame([&] {
    for (size_t i = 0; i < desc.frames.size(); ++i) {
      // Each frame 1:1 at its own place, as a sprite would draw it.
      const core::rect& source = desc.frames[i].source_rect;
      // A step of 64 for frames 32 wide leaves a gap of 32 pixels, so a frame cannot cover its
      // neighbour's samples.
      const float x = 100.0f + 64.0f * static_cast<float>(i);
      const float y = 100.0f;
      // Frame 1 spans 32 to 64 of 128, so u runs from 0.25 to 0.5.
      const float u0 = source.left / desc.texture_size.x, u1 = source.right / desc.texture_size.x;
      const float v0 = source.top / desc.texture_size.y, v1 = source.bottom / desc.texture_size.y;
      SpriteQuad quad = desc.quad;
      const float w = source.right - source.left, h = source.bottom - source.top;
      // The corners run from top left to top right, bottom right and bottom left, with position
      // and texture coordinates in step.
      const float corners[4][4] = {{x, y, u0, v0}, {x + w, y, u1, v0}, {x + w, y + h, u1, v1}, {x, y + h, u0, v1}};
      for (int k = 0; k < 4; ++k) {
        quad.vertices[k].x = corners[k][0];
        quad.vertices[k].y = corners[k][1];
        quad.vertices[k].u = corners[k][2];
        quad.vertices[k].v = corners[k][3];
      }
      kernel::graphics->DrawQuad(quad);
    }
  });
  ASSERT_FALSE(image.pixels.empty());

  for (int i = 0; i < 3; ++i) {
    // Across each drawn cell, away from its edges, where filtering blends neighbours.
    for (int dx : {4, 16, 27}) {
      const int x = 100 + 64 * i + dx, y = 100 + 16;
      // Alpha is forced to opaque because just the colour is under test and the expected values
      // carry 0xFF there.
      const uint32_t colour = image.At(x, y) | 0xFF000000;
      EXPECT_EQ(HexColour(kCellColours[i]), HexColour(colour)) << "frame " << i << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace zant::test
