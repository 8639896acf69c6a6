// The splash dialog's picture as the real GL back end draws it: a 512 × 192 picture lies in
// a 512 × 256 texture, and the control, authored at the padded size, shows it unstretched
// with the transparent padding below; the fader darkens it on its way in.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "scenes/splash/splash_dialog.h"
#include "support/MapSpriteCache.h"
#include "support/MemoryFileSystem.h"
#include "support/PixelMatch.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/ScopedControlsSystem.h"
#include "support/TestImages.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

constexpr uint32_t kTop = 0xFF2040C0u;
constexpr uint32_t kBottom = 0xFFE0A020u;
constexpr uint32_t kBehind = 0xFFFFFFFFu;
constexpr int kSplit = 96;
constexpr int kPictureHeight = 192;
constexpr float kStep = 1.0f / 64.0f;

int Brightness(uint32_t pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF); }

class SplashDialogPixels : public RealGlGraphicsTest {
protected:
  SplashDialogPixels() : RealGlGraphicsTest("Quillomar splash dialog pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::vector<uint8_t> png = EncodePng(BgraImage::TwoColours(512, kPictureHeight, kSplit, kTop, kBottom));
    files->files["Pictures/two.png"] = std::string(png.begin(), png.end());
    files->files["Settings/splashes.xml"] =
        R"(<Splashes><Splash duration="60" fade_time="0.5"><Image file="Pictures/two.png"/></Splash></Splashes>)";
    // The control needs a sprite of its own for the picture to replace.
    _sprites.sprites["splash_frame"] = SpriteDesc();
    _controls = std::make_unique<ScopedControlsSystem>(_sprites);
  }

  void TearDown() override {
    _dialog.reset();
    _controls.reset();
    RealGlGraphicsTest::TearDown();
  }

  // A white screen, then the dialog over it.
  platform::PixelImage Draw() {
    return Frame([this] {
      _behind->Render();
      _dialog->Render();
    });
  }

  void MakeDialog() {
    _behind = std::make_unique<CSprite>(texture_ptr(), core::rect(0, 0, 1, 1), 0.0f, 0.0f,
                                        static_cast<float>(kernel::graphics->GetWidth()),
                                        static_cast<float>(kernel::graphics->GetHeight()), 0.0f);
    _behind->SetColor(kBehind);
    _dialog = std::make_shared<CSplashDialog>(
        XmlRoot(
            R"(<SplashDialog id="splash" left="0" top="0" width="512" height="256" script="Settings/splashes.xml">)"
            R"(<Control type="IMAGE" id="ID_IMAGE" sprite="splash_frame" left="0" top="0" width="512" height="256"/>)"
            R"(</SplashDialog>)"),
        nullptr);
    ASSERT_EQ(1, _dialog->GetSplashCount());
  }

  ScopedRecordingLog log;
  ScopedMemoryFileSystem files;
  MapSpriteCache _sprites;
  std::unique_ptr<ScopedControlsSystem> _controls;
  std::unique_ptr<CSprite> _behind;
  std::shared_ptr<CSplashDialog> _dialog;
};

TEST_F(SplashDialogPixels, ThePictureShowsUnstretchedOverWhatLiesBehindAfterItsFadeIn) {
  if (IsSkipped()) return;
  MakeDialog();
  if (HasFatalFailure()) return;
  _dialog->ShowSplash(0);
  ASSERT_TRUE(_dialog->IsOpening());
  // Halfway: 16 of the fade's 32 frames.
  for (int i = 0; i < 16; ++i) _dialog->Update(kStep);
  const platform::PixelImage half = Draw();
  for (int i = 0; i < 17 && !_dialog->IsOpened(); ++i) _dialog->Update(kStep);
  ASSERT_TRUE(_dialog->IsOpened());
  const platform::PixelImage full = Draw();
  ASSERT_GT(full.width, 512);
  ASSERT_GT(full.height, 256);

  const int x = 256;
  EXPECT_TRUE(RgbNear(full.At(x, 40), kTop));
  EXPECT_TRUE(RgbNear(full.At(x, 150), kBottom));
  EXPECT_TRUE(RgbNear(full.At(20, 10), kTop));
  EXPECT_TRUE(RgbNear(full.At(500, 180), kBottom));
  // The border where the picture puts it: a stretched picture would move it to row 128.
  int border = -1;
  for (int y = 0; y < kPictureHeight && border < 0; ++y)
    if (RgbNear(full.At(x, y), kBottom, 40)) border = y;
  EXPECT_NEAR(kSplit, border, 1);
  // Below the picture the texture's padding is clear: what lies behind shows.
  for (int y : {kPictureHeight + 2, 224, 250}) EXPECT_TRUE(RgbNear(full.At(x, y), kBehind)) << "row " << y;

  const uint32_t halfway = half.At(x, 40), final_pixel = full.At(x, 40);
  EXPECT_LT(Brightness(halfway), Brightness(final_pixel) - 30) << std::hex << halfway << " " << final_pixel;
  EXPECT_GT(Brightness(halfway), 30) << std::hex << halfway;
}

}  // namespace
}  // namespace zant::test
