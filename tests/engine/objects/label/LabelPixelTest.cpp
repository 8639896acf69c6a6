// Labels in the DejaVu font that make_font renders, drawn on the real GL back end and
// read back: the text's pixels fill exactly the label's bounds, the shadow lies at its
// offset in its colour, and right-aligned boxed text ends at the box's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FontMaker.h"
#include "core/crush_exception.h"
#include "kernel/graphics/IGraphicsManager.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"
#include "support/FakeLocale.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/ScopedEnv.h"
#include "support/StubEngineWindow.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

// The smallest box holding every pixel that passes the test, as edges (right and
// bottom one past the last pixel); empty when none does.
template <class Test>
core::rect PixelBox(const platform::PixelImage& image, Test&& test, int from_row = 0, int to_row = 1 << 30) {
  core::rect box(1e9f, 1e9f, -1e9f, -1e9f);
  for (int y = std::max(0, from_row); y < std::min(image.height, to_row); ++y)
    for (int x = 0; x < image.width; ++x)
      if (test(image.At(x, y))) {
        box.left = std::min(box.left, static_cast<float>(x));
        box.top = std::min(box.top, static_cast<float>(y));
        box.right = std::max(box.right, static_cast<float>(x + 1));
        box.bottom = std::max(box.bottom, static_cast<float>(y + 1));
      }
  return box;
}

int Red(uint32_t c) { return (c >> 16) & 0xFF; }
int Green(uint32_t c) { return (c >> 8) & 0xFF; }
int Blue(uint32_t c) { return c & 0xFF; }

void ExpectNear(const core::rect& expected, const core::rect& actual, float tolerance, const std::string& what) {
  EXPECT_NEAR(expected.left, actual.left, tolerance) << what;
  EXPECT_NEAR(expected.top, actual.top, tolerance) << what;
  EXPECT_NEAR(expected.right, actual.right, tolerance) << what;
  EXPECT_NEAR(expected.bottom, actual.bottom, tolerance) << what;
}

class LabelPixels : public RealGlGraphicsTest {
protected:
  LabelPixels() : RealGlGraphicsTest("Quillomar label pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string why;
    tools::FontSheet sheet;
    tools::FontOptions options;
    ASSERT_TRUE(tools::MakeFontSheet(options, sheet, why)) << why;
    FontData font;
    font.texture = kernel::graphics->CreateTexture(sheet.width, sheet.height);
    ASSERT_TRUE(font.texture);
    ASSERT_EQ(sheet.width, font.texture->GetWidth());
    void* pixels = font.texture->Lock(false);
    ASSERT_NE(nullptr, pixels);
    std::memcpy(pixels, sheet.bgra.data(), sheet.bgra.size());
    font.texture->Unlock();
    tools::FillFontData(sheet, font);
    _locale.fonts.push_back(font);
    engine::locale.Set(core::singleton_ptr<ILocale>(&_locale, &_alive));
    _render_state = kernel::graphics->RegisterRenderState(RenderState());
  }

  void TearDown() override {
    engine::locale.Reset();
    _locale.fonts.clear();
    RealGlGraphicsTest::TearDown();
  }

  LabelStyle Style(float height) const {
    LabelStyle style;
    style.height = height;
    style.color = 0xFFFF0000;
    style.render_state = _render_state;
    return style;
  }

  // One frame on black with the label, read back.
  platform::PixelImage Draw(CLabel& label) {
    return Frame([&] { label.Render(); });
  }

  ScopedRecordingLog log;
  FakeLocale _locale;
  int _render_state = 0;
};

// Every printable letter, so the ink reaches the cells' top and bottom; '_' at both ends
// fills its cell's width.
std::string AllLetters() {
  std::string text = "_";
  for (char c = 33; c < 127; ++c) {
    if (c == '%') continue;
    text += c;
    if (c == '|') text += '|';
  }
  return text + "_";
}

TEST_F(LabelPixels, TheTextsPixelsFillItsBounds) {
  CLabel label("", Style(12.0f), 20.0f, 300.0f, 0.0f, 0.0f, 0.0f);
  label.SetText(AllLetters());
  const core::rect bounds = label.GetBounds();
  ASSERT_LT(bounds.right, 1024.0f);
  const platform::PixelImage image = Draw(label);
  const core::rect ink = PixelBox(image, [](uint32_t c) { return Red(c) > 0; });
  ExpectNear(bounds, ink, 1.0f, "all letters at height 12");
}

TEST_F(LabelPixels, TheShadowLiesAtItsOffsetInItsColour) {
  LabelStyle style = Style(32.0f);
  style.shadow = true;
  style.shadow_color = 0xFF0000FF;
  style.shadow_offset = core::vec2(10.0f, 10.0f);
  CLabel label("", style, 100.0f, 100.0f, 0.0f, 0.0f, 0.0f);
  label.SetText("HIL");
  const platform::PixelImage image = Draw(label);
  const core::rect text = PixelBox(image, [](uint32_t c) { return Red(c) > 128 && Blue(c) < 64; });
  const core::rect shadow = PixelBox(image, [](uint32_t c) { return Blue(c) > 128 && Red(c) < 64 && Green(c) < 64; });
  ASSERT_LT(text.left, text.right);
  ASSERT_LT(shadow.left, shadow.right) << "no pixel in the shadow's colour";
  ExpectNear(core::rect(text.left + 10, text.top + 10, text.right + 10, text.bottom + 10), shadow, 1.0f, "shadow");
}

TEST_F(LabelPixels, RightAlignedBoxedTextEndsAtTheBoxEdge) {
  LabelStyle style = Style(24.0f);
  style.h_align = alignment::RIGHT;
  CLabel label("", style, 100.0f, 300.0f, 400.0f, 100.0f, 0.0f);
  label.SetText("Quillomar_ builds|a city_");
  const platform::PixelImage image = Draw(label);
  const auto red = [](uint32_t c) { return Red(c) > 0; };
  // Each line, 24 pixels high from the box's top, ends at the box's right edge.
  for (int line = 0; line < 2; ++line) {
    const core::rect ink = PixelBox(image, red, 300 + 24 * line, 324 + 24 * line);
    EXPECT_NEAR(500.0f, ink.right, 1.0f) << "line " << line;
    EXPECT_GT(ink.left, 100.0f) << "line " << line;
  }
}

}  // namespace
}  // namespace zant::test
