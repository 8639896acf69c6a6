// The intro dialog as the real GL back end draws it: a control under a transformation with
// the zoom -1 shows at half size about the screen's top-left corner, and the snapshot a
// skip leaves on the screen (the texture of a render target) shows the old screen upright.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/rect.h"
#include "gui/controls/CGuiImage.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "scenes/common/intro_dialog.h"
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

constexpr uint32_t kIntroTop = 0xFF2040C0u;
constexpr uint32_t kIntroBottom = 0xFFE0A020u;
constexpr uint32_t kIntroBlack = 0xFF000000u;
constexpr float kIntroStep = 1.0f / 64.0f;

class IntroDialogPixels : public RealGlGraphicsTest {
protected:
  IntroDialogPixels() : RealGlGraphicsTest("Quillomar intro dialog pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::vector<uint8_t> png = EncodePng(BgraImage::TwoColours(256, 256, 128, kIntroTop, kIntroBottom));
    files->files["Pictures/two.png"] = std::string(png.begin(), png.end());
    _sprites.sprites["frame"] = SpriteDesc();
    _controls = std::make_unique<ScopedControlsSystem>(_sprites);
  }

  void TearDown() override {
    _dialog.reset();
    _controls.reset();
    RealGlGraphicsTest::TearDown();
  }

  // The dialog with one image control of the two-colour picture at 256 × 256.
  void MakeDialog(const std::string& events) {
    _dialog = std::make_shared<CIntroDialog>(
        XmlRoot(R"(<IntroDialog id="intro" left="0" top="0" width="1024" height="768">)"
                R"(<Control type="IMAGE" id="picture" sprite="frame" left="0" top="0" width="256" height="256"/>)"
                "<Timeline>" +
                events + "</Timeline></IntroDialog>"),
        nullptr);
    const auto image = _dialog->FindWidget<CGuiImage>("picture");
    ASSERT_TRUE(image);
    const texture_ptr texture = kernel::graphics->LoadTexture("Pictures/two.png", 0, 0, "two");
    ASSERT_TRUE(texture);
    image->SetTexture(texture, core::rect(0.0f, 0.0f, 256.0f, 256.0f));
    _dialog->Open();
  }

  platform::PixelImage Draw() {
    return Frame([this] { _dialog->Render(); });
  }

  ScopedRecordingLog log;
  ScopedMemoryFileSystem files;
  MapSpriteCache _sprites;
  std::unique_ptr<ScopedControlsSystem> _controls;
  std::shared_ptr<CIntroDialog> _dialog;
};

TEST_F(IntroDialogPixels, AControlUnderZoomMinusOneShowsAtHalfSize) {
  if (IsSkipped()) return;
  MakeDialog(R"(<Event type="transform" time="0" ids="picture"><Transformation duration="10">)"
             R"(<Scale linear="true"><Point t="0" w="-1" h="-1"/><Point t="1" w="-1" h="-1"/></Scale>)"
             R"(</Transformation></Event>)");
  if (HasFatalFailure()) return;
  _dialog->Update(kIntroStep);
  ASSERT_EQ(1u, _dialog->GetControlTransforms().size());
  const platform::PixelImage shown = Draw();
  EXPECT_TRUE(RgbNear(shown.At(64, 32), kIntroTop));
  EXPECT_TRUE(RgbNear(shown.At(64, 96), kIntroBottom));
  EXPECT_TRUE(RgbNear(shown.At(120, 120), kIntroBottom));
  // Where the picture would stand at its natural size: nothing.
  for (int at : {140, 200, 250}) EXPECT_TRUE(RgbNear(shown.At(at, at), kIntroBlack)) << at;
  // Drawn plainly again once the transformation is gone.
  _dialog->CloseNow();
  _dialog->Open();
  const platform::PixelImage plain = Draw();
  EXPECT_TRUE(RgbNear(plain.At(200, 64), kIntroTop));
  EXPECT_TRUE(RgbNear(plain.At(200, 200), kIntroBottom));
}

TEST_F(IntroDialogPixels, TheSnapshotOfASkipShowsTheOldScreenUpright) {
  if (IsSkipped()) return;
  // The picture is hidden before the skip point: after the jump only the snapshot shows it.
  MakeDialog(R"(<Event type="hide" time="0.5" ids="picture"/><Event type="set_skip_point" time="1"/>)"
             R"(<Event type="show" time="30" ids="picture"/>)");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(_dialog->GetRenderTarget());
  _dialog->Update(kIntroStep);
  _dialog->OnClick(_dialog->FindWidget("picture").get());
  _dialog->Update(kIntroStep);
  ASSERT_TRUE(_dialog->IsSnapshotShown());
  ASSERT_TRUE(_dialog->GetSnapshot());
  ASSERT_FALSE(_dialog->FindWidget("picture")->IsVisible());
  const platform::PixelImage shown = Draw();
  EXPECT_TRUE(RgbNear(shown.At(128, 20), kIntroTop)) << std::hex << shown.At(128, 20);
  EXPECT_TRUE(RgbNear(shown.At(128, 236), kIntroBottom)) << std::hex << shown.At(128, 236);
  EXPECT_TRUE(RgbNear(shown.At(400, 400), kIntroBlack)) << std::hex << shown.At(400, 400);
  // The transition fades it out over half a second.
  for (int i = 0; i < 40; ++i) _dialog->Update(kIntroStep);
  EXPECT_FALSE(_dialog->IsSnapshotShown());
  EXPECT_TRUE(RgbNear(Draw().At(128, 20), kIntroBlack));
}

}  // namespace
}  // namespace zant::test
