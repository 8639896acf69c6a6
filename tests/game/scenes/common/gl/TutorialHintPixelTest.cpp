// The tutorial hint's darkening as the real GL back end draws it: once the opening fade
// has ended, the screen is covered at 170 of 255 except the opening round the target.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "kernel/IGraphics.h"
#include "kernel/ITexture.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/common/tutorial_hint_dialog.h"
#include "support/MapSpriteCache.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/XmlText.h"

namespace zant::test {
namespace tutorial_hint_pixel_test {

// Shifts the wanted byte down and masks it: shift 8 on 0xFF5680 gives 0x56. The signed result lets
// EXPECT_NEAR subtract without wrapping.
int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

class TutorialHintPixels : public RealGlGraphicsTest {
protected:
  TutorialHintPixels() : RealGlGraphicsTest("Quillomar tutorial hint pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked again here before kernel::graphics is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // An opening whose own picture is wholly transparent: a hard-edged clear spot.
    texture_ptr texture = kernel::graphics->CreateTexture(16, 16);
    ASSERT_TRUE(texture);
    auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < texture->GetWidth() * texture->GetHeight(); ++i) pixels[i] = 0u;
    texture->Unlock();
    SpriteDesc& desc = sprites.sprites["aperture"];
    desc.quad.texture = texture;
    desc.texture_size = {16, 16};
    desc.source_rect = {0, 0, 16, 16};
    // The dialog names its opening by sprite id, so the fixture's own map has to stand in as the
    // global sprite cache before any dialog is built.
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_alive));
  }

  void TearDown() override {
    // The global pointer goes first, while the map it refers to still exists. Clearing the map
    // then drops its texture reference before the base class tears down.
    resources::sprites.Reset();
    sprites.sprites.clear();
    RealGlGraphicsTest::TearDown();
  }

  // Compares the three colour bytes and ignores the top one. The tolerance of 3 absorbs rounding
  // in the blend.
  static void ExpectGrey(const platform::PixelImage& image, int x, int y, int grey) {
    const uint32_t pixel = image.At(x, y);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(grey, Channel(pixel, shift), 3) << "at (" << x << ", " << y << ") " << std::hex << pixel;
  }

  ScopedRecordingLog log;
  MapSpriteCache sprites;
};

TEST_F(TutorialHintPixels, TheScreenIsDarkOutsideTheOpeningAndClearInsideIt) {
  if (IsSkipped()) return;
  const float width = static_cast<float>(kernel::graphics->GetWidth());
  const float height = static_cast<float>(kernel::graphics->GetHeight());
  // A full-screen white quad gives every pixel a known 255 to be darkened.
  CSprite white(texture_ptr(), core::rect(0, 0, 1, 1), 0.0f, 0.0f, width, height, 0.0f);
  white.SetColor(0xFFFFFFFFu);
  auto hint =
      std::make_shared<CTutorialHintDialog>(XmlRoot(R"(<TutorialHintDialog id="hint" aperture_sprite="aperture"/>)"));
  HintArrowData target(1);
  target.has_position = true;
  target.x = 300;
  target.y = 200;
  target.width = 180;
  target.height = 180;
  ASSERT_TRUE(hint->SetTarget(target));
  hint->Open();
  for (int i = 0; i < 2; ++i) hint->Update(1.0f);
  ASSERT_TRUE(hint->IsOpened());

  const platform::PixelImage image = Frame([&] {
    white.Render();
    hint->Render();
  });
  ASSERT_GT(image.width, 0);
  // 255 × (1 − 170/255) + 170/255 ≈ 85.7: about a third.
  const int covered = 86;
  // The 180 by 180 opening is centred on (300, 200), so it spans x 210 to 390 and y 110 to 290.
  // Four of these points lie 10 or 20 pixels beyond an edge.
  for (const auto& [x, y] : {std::pair{5, 5}, std::pair{300, 100}, std::pair{190, 200}, std::pair{400, 200},
                             std::pair{300, 300}, std::pair{image.width - 5, image.height - 5}})
    ExpectGrey(image, x, y, covered);
  // The centre and two points just inside opposite corners: the whole rectangle is clear, not
  // merely a circle within it.
  for (const auto& [x, y] : {std::pair{300, 200}, std::pair{215, 120}, std::pair{385, 280}})
    ExpectGrey(image, x, y, 255);
}

}  // namespace tutorial_hint_pixel_test
}  // namespace zant::test
