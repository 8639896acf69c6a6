// Sprites drawn by their own Render on the real GL back end: a quadrant texture normal,
// flipped, turned and half transparent, and a frame strip stepping through its cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/crush_exception.h"
#include "kernel/graphics/IGraphicsManager.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/kernel.h"
#include "objects/AnimationFlags.h"
#include "objects/CSprite.h"
#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/ScopedEnv.h"
#include "support/StubEngineWindow.h"

namespace zant::test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;

// Each of red, green and blue within tolerance.
::testing::AssertionResult Near(uint32_t expected, uint32_t actual, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int e = static_cast<int>((expected >> shift) & 0xFF), a = static_cast<int>((actual >> shift) & 0xFF);
    if (std::abs(e - a) > tolerance)
      return ::testing::AssertionFailure() << "expected " << HexColour(expected) << ", read " << HexColour(actual);
  }
  return ::testing::AssertionSuccess();
}

class SpriteGlPixels : public RealGlGraphicsTest {
protected:
  SpriteGlPixels() : RealGlGraphicsTest("Quillomar sprite pixels") {}

  texture_ptr MakeTexture(int width, int height, const std::function<uint32_t(int, int)>& colour) {
    texture_ptr texture = kernel::graphics->CreateTexture(width, height);
    if (!texture) return texture;
    auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
    if (pixels == nullptr) return texture_ptr();
    for (int y = 0; y < texture->GetHeight(); ++y)
      for (int x = 0; x < texture->GetWidth(); ++x) pixels[y * texture->GetWidth() + x] = colour(x, y);
    texture->Unlock();
    return texture;
  }

  ScopedRecordingLog log;
};

TEST_F(SpriteGlPixels, QuadrantsNormalFlippedTurnedAndHalfTransparent) {
  // Red top-left, green top-right, blue bottom-left, white bottom-right; 64 × 64.
  const texture_ptr quadrants =
      MakeTexture(64, 64, [](int x, int y) { return y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite); });
  ASSERT_TRUE(quadrants);
  const core::rect all(0, 0, 64, 64);
  // Each around its centre, so the turn keeps it in place: centres 100 px apart.
  CSprite normal(quadrants, all, 100, 100, 0, 0, 0);
  CSprite flipped(quadrants, all, 200, 100, 0, 0, 0);
  CSprite turned(quadrants, all, 300, 100, 0, 0, 90);
  CSprite faded(quadrants, all, 400, 100, 0, 0, 0);
  for (CSprite* sprite : {&normal, &flipped, &turned, &faded}) sprite->SetHotSpot(32, 32);
  flipped.SetFlip(3);
  faded.SetTransparency(0.5f);
  const platform::PixelImage image = Frame([&] {
    for (CSprite* sprite : {&normal, &flipped, &turned, &faded}) sprite->Render();
  });

  struct Case {
    const char* name;
    int centre_x;
    uint32_t top_left, top_right, bottom_left, bottom_right;
    int tolerance;
  };
  // A quarter turn clockwise on the screen (y down) takes the top-left quadrant to the top right.
  const Case cases[] = {
      {"normal", 100, kRed, kGreen, kBlue, kWhite, 0},
      {"flipped both ways", 200, kWhite, kBlue, kGreen, kRed, 0},
      {"turned 90", 300, kBlue, kRed, kWhite, kGreen, 0},
      {"half transparent over black", 400, 0xFF800000, 0xFF008000, 0xFF000080, 0xFF808080, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(c.top_left, image.At(c.centre_x - 16, 84), c.tolerance));
    EXPECT_TRUE(Near(c.top_right, image.At(c.centre_x + 16, 84), c.tolerance));
    EXPECT_TRUE(Near(c.bottom_left, image.At(c.centre_x - 16, 116), c.tolerance));
    EXPECT_TRUE(Near(c.bottom_right, image.At(c.centre_x + 16, 116), c.tolerance));
  }
}

TEST_F(SpriteGlPixels, AFourFrameStripShowsFrameKAfterKFrameTimes) {
  const uint32_t colours[4] = {kRed, kGreen, kBlue, kYellow};
  const texture_ptr strip = MakeTexture(64, 16, [&](int x, int) { return colours[x / 16]; });
  ASSERT_TRUE(strip);
  SpriteDesc desc;
  desc.quad.texture = strip;
  desc.texture_size = {64, 16};
  desc.flags = SpriteDesc::UNIFORM_COLOR;
  for (int i = 0; i < 4; ++i) desc.frames.push_back({core::rect(16.0f * i, 0, 16.0f * (i + 1), 16), {}, 0.125f});
  desc.source_rect = desc.frames[0].source_rect;
  desc.ani_mode = animation::LOOP | animation::AUTOSTART;
  desc.loops = 1;
  // Drawn four times its size, so the sampled point lies well inside the cell.
  CSprite sprite(desc, 200, 200, 64, 64, 0);
  ASSERT_TRUE(sprite.IsAnimationPlaying());
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const platform::PixelImage image = Frame([&] { sprite.Render(); });
    EXPECT_TRUE(Near(colours[k % 4], image.At(232, 232), 0));
    sprite.Update(0.125f);
  }
}

}  // namespace
}  // namespace zant::test
