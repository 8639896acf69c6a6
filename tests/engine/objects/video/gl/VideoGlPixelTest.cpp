// A video sprite drawn by its own Render on the real GL back end: with the animation's
// default flips the clip's top shows at the top, picture after picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "VideoClips.h"
#include "core/crush_exception.h"
#include "kernel/graphics/IGraphicsManager.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/kernel.h"
#include "objects/AnimationFlags.h"
#include "objects/CSprite.h"
#include "objects/CSpriteVideoAnimation.h"
#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/ScopedEnv.h"
#include "support/StubEngineWindow.h"

namespace zant::test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

class VideoGlPixels : public RealGlGraphicsTest, protected VideoClips {
protected:
  VideoGlPixels() : RealGlGraphicsTest("Quillomar video pixels") {}

  ScopedRecordingLog log;
};

TEST_F(VideoGlPixels, TheClipsTopShowsAtTheTop) {
  // 100 × 60 in a 128 × 64 texture: the padding below the picture must not show either.
  const std::string path = Make("clip.ogv", ClipOf(100, 60, {{kRed, kBlue}, {kGreen, kYellow}}));
  const texture_ptr own = kernel::graphics->CreateTexture(2, 2);
  ASSERT_TRUE(own);
  auto* video = new CSpriteVideoAnimation(path, animation::AUTOSTART);
  CSprite sprite(own, video, 200, 100, 0, 0, 0);
  ASSERT_EQ(CSprite::FLIP_V, sprite.GetFlip());

  const uint32_t pictures[2][2] = {{kRed, kBlue}, {kGreen, kYellow}};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const platform::PixelImage image = Frame([&] { sprite.Render(); });
    // Rows 2 and 57 of the picture, well inside each half; columns at both ends.
    for (int x : {202, 250, 297}) {
      EXPECT_LE(ColourDistance(pictures[k][0], image.At(x, 102)), 24) << std::hex << image.At(x, 102);
      EXPECT_LE(ColourDistance(pictures[k][1], image.At(x, 157)), 24) << std::hex << image.At(x, 157);
    }
    // Nothing beyond the sprite.
    EXPECT_EQ(0u, image.At(250, 162) & 0xFFFFFF);
    EXPECT_EQ(0u, image.At(302, 130) & 0xFFFFFF);
    sprite.Update(video->GetFrameTime());
  }
}

}  // namespace
}  // namespace zant::test
