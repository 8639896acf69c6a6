// The faders' cover as the real GL back end draws it: a flat quad without texture, blended
// over what lies beneath by its alpha.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "controls/screen_fader.h"
#include "core/rect.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "support/RealGlGraphicsTest.h"

namespace zant::test {
namespace {

class FaderPixels : public RealGlGraphicsTest {
protected:
  FaderPixels() : RealGlGraphicsTest("Quillomar fader pixels") {}
};

TEST_F(FaderPixels, HalfCoverOverWhiteReadsMidGrey) {
  if (IsSkipped()) return;
  const auto w = static_cast<float>(kernel::graphics->GetWidth());
  const auto h = static_cast<float>(kernel::graphics->GetHeight());
  CSprite white(texture_ptr(), core::rect(0, 0, 1, 1), 0, 0, w, h, 0);
  white.SetColor(0xFFFFFFFFu);
  CScreenFader fader(0, 0, 250.0f);
  fader.SetAlpha(128);
  ASSERT_TRUE(fader.IsOpened());
  const platform::PixelImage image = Frame([&] {
    white.Render();
    fader.Render();
  });
  ASSERT_GT(image.width, 0);
  // 255 × (1 − 128/255) + 1 × 128/255 = 127.5.
  for (const auto& [x, y] :
       {std::pair{2, 2}, std::pair{image.width / 2, image.height / 2}, std::pair{image.width - 3, image.height - 3}}) {
    const uint32_t pixel = image.At(x, y);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(127, static_cast<int>((pixel >> shift) & 0xFF), 2)
          << "at (" << x << ", " << y << ") " << std::hex << pixel;
  }
}

}  // namespace
}  // namespace zant::test
