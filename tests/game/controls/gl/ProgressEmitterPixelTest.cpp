// The progress emitter's clip as the real GL back end draws it: a test emitter that covers
// the whole screen in one quad shows only over the bar's columns, from the fill line down
// to as far below the bar's bottom edge as the empty part is high.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "controls/gui_progress_emitter.h"
#include "core/rect.h"
#include "gui/CGuiDialog.h"
#include "gui/controls/CGuiProgressBar.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/GuiProgressBarDesc.h"
#include "support/FakeParticles.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/XmlText.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

constexpr uint32_t kQuadColour = 0xFFFF2020u;

class ProgressEmitterPixels : public RealGlGraphicsTest {
protected:
  ProgressEmitterPixels() : RealGlGraphicsTest("Quillomar progress emitter pixels") {}
  void TearDown() override {
    engine::particles.Reset();
    RealGlGraphicsTest::TearDown();
  }

  ScopedRecordingLog log;
  CallList calls;
  FakeParticles particles{calls};
  bool alive = true;
};

TEST_F(ProgressEmitterPixels, TheQuadShowsOnlyFromTheFillLineInTheBarsColumns) {
  if (IsSkipped()) return;
  engine::particles.Set({static_cast<IParticles*>(&particles), &alive});
  const float width = static_cast<float>(kernel::graphics->GetWidth());
  const float height = static_cast<float>(kernel::graphics->GetHeight());
  CSprite quad(texture_ptr(), core::rect(0, 0, 1, 1), 0.0f, 0.0f, width, height, 0.0f);
  quad.SetColor(kQuadColour);

  auto dialog = std::make_shared<CGuiDialog>(
      XmlRoot(R"(<Dialog id="D" left="0" top="0" width="800" height="600" visible="1"/>)"), nullptr, AWidget::Opened);
  GuiProgressBarDesc kind;
  kind.vertical = true;
  const int left = 100, top = 40, bar_w = 30, bar_h = 200;
  auto bar = std::make_shared<CGuiProgressBar>(&kind, static_cast<float>(left), static_cast<float>(top),
                                               static_cast<float>(bar_w), static_cast<float>(bar_h), 0);
  bar->SetId("bar");
  bar->SetValue(25.0f, false);
  dialog->AddChild(bar);
  auto emitter = std::make_shared<CGuiProgressEmitter>(
      XmlRoot(
          R"(<Control type="PROGRESSEMITTER" id="P" emitter="sparks" progress_bar_id="bar" left="115" top="240"/>)"),
      nullptr);
  dialog->AddChild(emitter);
  ASSERT_NE(nullptr, particles.last);
  particles.last->on_render = [&quad] { quad.Render(); };

  const platform::PixelImage image = Frame([&] { dialog->Render(); });
  ASSERT_GT(image.width, 0);
  // The fill line at 25 %: 150 px below the top; the clip is the bar's full height from there.
  const int fill = top + bar_h * 3 / 4;
  const int bottom = fill + bar_h;
  int wrong = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const bool red = (image.At(x, y) & 0xFFFFFFu) == (kQuadColour & 0xFFFFFFu);
      const bool edge = std::abs(x - left) <= 1 || std::abs(x - (left + bar_w)) <= 1 || std::abs(y - fill) <= 1 ||
                        std::abs(y - bottom) <= 1;
      const bool inside = x >= left && x < left + bar_w && y >= fill && y < bottom;
      if (!edge && red != inside && ++wrong <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") " << (red ? "coloured outside" : "not coloured inside");
    }
  EXPECT_EQ(0, wrong);
}

}  // namespace
}  // namespace zant::test
