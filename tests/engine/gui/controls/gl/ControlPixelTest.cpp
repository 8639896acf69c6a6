// The controls drawn from the GUI fixture's atlas through the real GL back end and read
// back: the panel's nine pieces in their colours, a glyph in pure blue and its grey
// disabled copy, and a disabled button's caption in its grey times the font's texel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FontMaker.h"
#include "gui/CGuiDialog.h"
#include "gui/controls/CGuiButton.h"
#include "gui/controls/CGuiCheckBox.h"
#include "gui/controls/CGuiProgressBar.h"
#include "gui/controls/CGuiTrackBar.h"
#include "kernel/kernel.h"
#include "platform/graphics/DeviceTypes.h"
#include "platform/window/IPlatformWindow.h"
#include "resources/caches/impl/CGuiCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "support/FakeLocale.h"
#include "support/MemoryFileSystem.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/ScopedControlsSystem.h"
#include "support/XmlText.h"
#include "systems/engine.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

int PixelRed(uint32_t c) { return (c >> 16) & 0xFF; }
int PixelGreen(uint32_t c) { return (c >> 8) & 0xFF; }
int PixelBlue(uint32_t c) { return c & 0xFF; }

// Compares red, green and blue each on its own and ignores alpha. The tolerance is inclusive: with
// 2, a pixel of 0x9B9997 still matches 0x999999, while 0x9C9999 does not.
bool PixelNear(uint32_t pixel, uint32_t rgb, int tolerance) {
  return std::abs(PixelRed(pixel) - PixelRed(rgb)) <= tolerance &&
         std::abs(PixelGreen(pixel) - PixelGreen(rgb)) <= tolerance &&
         std::abs(PixelBlue(pixel) - PixelBlue(rgb)) <= tolerance;
}

// Reads the whole file as raw bytes, which the PNG needs. A file that cannot be opened gives an
// empty string rather than an error, so SetUp asserts that each one has content.
std::string ReadFixtureFile(const std::string& name) {
  std::ifstream in(zant::test::InBuildTree(ZANT_GUI_DEMO_DATA) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads the demo's scripts and atlas into real caches over an in-memory file system, publishes
// them through the engine's global pointers and draws dialogs with them. The caches and the locale
// belong to the fixture while the globals only point at them, so TearDown has to undo SetUp in the
// opposite direction.
class ControlPixels : public RealGlGraphicsTest {
protected:
  ControlPixels() : RealGlGraphicsTest("Quillomar control pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    // A skip or a fatal failure inside the base SetUp returns only from that function, so it is
    // checked again here before anything touches the graphics device.
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* name : {"Settings/graphics.xml", "Settings/controls.xml", "Textures/atlas.png"}) {
      std::string key = name;
      // The files are stored under lower-case keys, for example settings/graphics.xml, although
      // the scripts are loaded further down by their mixed-case names. The cast to unsigned char
      // keeps tolower defined for negative char values.
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      files->files[key] = ReadFixtureFile(name);
      ASSERT_FALSE(files->files[key].empty()) << name;
    }
    std::string why;
    tools::FontSheet sheet;
    tools::FontOptions options;
    ASSERT_TRUE(tools::MakeFontSheet(options, sheet, why)) << why;
    FontData font;
    font.texture = kernel::graphics->CreateTexture(sheet.width, sheet.height);
    ASSERT_TRUE(font.texture);
    void* pixels = font.texture->Lock(false);
    ASSERT_NE(nullptr, pixels);
    // The sheet is copied as one block, so the locked texture must have the sheet's size and its
    // rows packed the same way. Unlock has to follow before the texture is drawn from.
    std::memcpy(pixels, sheet.bgra.data(), sheet.bgra.size());
    font.texture->Unlock();
    tools::FillFontData(sheet, font);
    _locale.fonts.push_back(font);
    _locale.strings["ok"] = {"OK", {}};
    _locale.default_style.height = 24.0f;
    // White, so a caption drawn without the disabled grey would reach 0xFF in red and break the
    // upper limit of 0x99 + 2 that the disabled button's test sets.
    _locale.default_style.color = 0xFFFFFFFFu;
    _locale.default_style.render_state = kernel::graphics->RegisterRenderState(RenderState());

    // The texture cache is built first because the sprite and control caches are both handed a
    // pointer to it. For the same reason it is the last of the three to go in TearDown.
    _textures =
        std::make_unique<resources_impl::CTextureCache>(nullptr, false, core::singleton_ptr<IXmlCache>(&_xml, &_alive));
    _sprites = std::make_unique<resources_impl::CSpriteCache>(
        nullptr, false, 60.0f, core::singleton_ptr<IXmlCache>(&_xml, &_alive), core::singleton_ptr<IRenderStateCache>(),
        core::singleton_ptr<ITextureCache>(_textures.get(), &_alive));
    _kinds = std::make_unique<resources_impl::CGuiCache>(nullptr, core::singleton_ptr<IXmlCache>(&_xml, &_alive),
                                                         core::singleton_ptr<ITextureCache>(_textures.get(), &_alive));
    _textures->LoadScript("Settings/graphics.xml");
    _sprites->LoadScript("Settings/graphics.xml");
    _kinds->LoadScript("Settings/controls.xml");
    // From here the controls find the caches and the locale through the globals. These pointers do
    // not own the fixture's objects, so they must be reset before the objects are destroyed.
    resources::textures.Set({static_cast<ITextureCache*>(_textures.get()), &_alive});
    resources::gui.Set({static_cast<IGuiCache*>(_kinds.get()), &_alive});
    engine::locale.Set({static_cast<ILocale*>(&_locale), &_alive});
    _controls = std::make_unique<ScopedControlsSystem>(*_sprites);
  }

  // The dialog goes first, while the controls system, the caches and the globals it was built with
  // still exist. GoogleTest also calls this after a skipped or failed SetUp, when the members may
  // still be empty.
  void TearDown() override {
    _dialog.reset();
    _controls.reset();
    engine::locale.Reset();
    resources::gui.Reset();
    resources::textures.Reset();
    _kinds.reset();
    _sprites.reset();
    _textures.reset();
    // The font holds a texture of the graphics device, and the fixture's members outlive TearDown.
    // The texture is therefore dropped by hand before the base shuts the graphics down.
    _locale.fonts.clear();
    RealGlGraphicsTest::TearDown();
  }

  // The controls in a dialog, updated `updates` times, then drawn in one frame.
  platform::PixelImage Draw(const std::string& controls, int updates) {
    // The dialog stays in the fixture after the frame, so a test can look up its widgets, change
    // them and render again. A second call replaces it.
    _dialog = std::make_shared<CGuiDialog>(
        XmlRoot(R"(<Dialog id="D" left="0" top="0" width="800" height="600" visible="1">)" + controls + "</Dialog>"),
        nullptr, AWidget::Opened);
    for (int i = 0; i < updates; ++i) _dialog->Update(0.016f);
    return Frame([this] { _dialog->Render(); });
  }

  // Allows 2 steps per channel for rounding in the GL driver. The check is not fatal, so one run
  // reports every wrong piece.
  void ExpectPixel(const platform::PixelImage& image, int x, int y, uint32_t rgb, const char* what) {
    const uint32_t pixel = image.At(x, y);
    EXPECT_TRUE(PixelNear(pixel, rgb, 2)) << what << " at (" << x << ", " << y << ") is " << std::hex << pixel;
  }

  ScopedRecordingLog log;
  ScopedMemoryFileSystem files;
  resources_impl::CXmlCache _xml{true};
  std::unique_ptr<resources_impl::CTextureCache> _textures;
  std::unique_ptr<resources_impl::CSpriteCache> _sprites;
  std::unique_ptr<resources_impl::CGuiCache> _kinds;
  FakeLocale _locale;
  std::unique_ptr<ScopedControlsSystem> _controls;
  std::shared_ptr<CGuiDialog> _dialog;
};

TEST_F(ControlPixels, ThePanelsNinePiecesShowTheirColours) {
  const platform::PixelImage image =
      Draw(R"(<Control type="PANEL" id="P" kind="0" left="20" top="20" width="200" height="120"/>)", 1);
  // The panel covers x 20 to 220 and y 20 to 140. The samples at 24, 215 and 135 lie four or five
  // pixels inside its edges, and (120, 80) is its centre.
  ExpectPixel(image, 24, 24, 0xFF0000, "top-left corner");
  ExpectPixel(image, 215, 24, 0x00FF00, "top-right corner");
  ExpectPixel(image, 24, 135, 0x0000FF, "bottom-left corner");
  ExpectPixel(image, 215, 135, 0xFFFF00, "bottom-right corner");
  ExpectPixel(image, 120, 24, 0x00FFFF, "top border");
  ExpectPixel(image, 120, 135, 0xFF00FF, "bottom border");
  ExpectPixel(image, 24, 80, 0xFF8000, "left border");
  ExpectPixel(image, 215, 80, 0x800080, "right border");
  ExpectPixel(image, 120, 80, 0x808080, "glass");
}

TEST_F(ControlPixels, AGlyphIsBlueAndGreyWhenDisabled) {
  const platform::PixelImage image =
      Draw(R"(<Control type="GLYPH" id="G" kind="plain" left="260" top="20" width="32" height="32"/>)"
           R"(<Control type="GLYPH" id="H" kind="plain" left="320" top="20" width="32" height="32" enabled="false"/>)",
           1);
  // Each sample is the centre of a 32 pixel glyph: 260 + 16 = 276 and 320 + 16 = 336 across, 20 +
  // 16 = 36 down.
  ExpectPixel(image, 276, 36, 0x0000FF, "the glyph");
  ExpectPixel(image, 336, 36, 0x999999, "the disabled glyph");
}

TEST_F(ControlPixels, ADisabledButtonsCaptionIsItsGreyTimesTheFont) {
  // Past the kind's fade of 10 updates.
  const platform::PixelImage image = Draw(
      R"(<Control type="BUTTON" id="B" kind="0" left="260" top="80" width="120" height="40" enabled="false"/>)", 12);
  ExpectPixel(image, 270, 90, 0x999999, "the disabled button's glyph");
  // Counts over the button's whole 120 by 40 area, so the test does not depend on where the
  // letters fall. Letter edges blended with the glyph behind miss the tolerance and are not
  // counted.
  int caption_pixels = 0;
  for (int y = 80; y < 120; ++y)
    for (int x = 260; x < 380; ++x)
      if (PixelNear(image.At(x, y), 0x808080, 2)) ++caption_pixels;
  EXPECT_GT(caption_pixels, 10);
  // Inside the glyph's edges nothing is brighter than its grey: the caption's white is gone.
  for (int y = 84; y < 116; ++y)
    for (int x = 266; x < 374; ++x) ASSERT_LE(PixelRed(image.At(x, y)), 0x99 + 2) << x << "," << y;
}

TEST_F(ControlPixels, BarsAndCheckBoxShowTheirState) {
  Draw(R"(<Control type="PROGRESSBAR" id="P" kind="bar" left="100" top="160" width="200" height="20"/>)"
       R"(<Control type="TRACKBAR" id="T" kind="track" left="100" top="120"/>)"
       R"(<Control type="CHECKBOX" id="C" kind="check" left="400" top="100"/>)",
       0);
  // The widgets exist once Draw has built the dialog, even with 0 updates. Their state is set
  // before the single update below, and the image Draw returned is dropped in favour of a second
  // frame.
  _dialog->FindWidget<CGuiProgressBar>("P")->SetValue(25.0f, false);
  _dialog->FindWidget<CGuiTrackBar>("T")->SetValue(50);
  _dialog->FindWidget<CGuiCheckBox>("C")->SetChecked(true);
  _dialog->Update(0.016f);
  const platform::PixelImage image = Frame([this] { _dialog->Render(); });
  // A quarter of the bar's 200 pixels, cropped rather than squeezed.
  ExpectPixel(image, 120, 170, 0x00C0FF, "the bar's filled quarter");
  // A quarter of 200 is 50, so the fill ends at x = 100 + 50 = 150. The samples at 147 and 153
  // stand three pixels to either side of that end.
  ExpectPixel(image, 147, 170, 0x00C0FF, "the bar just inside its end");
  ExpectPixel(image, 153, 170, 0x000000, "past the bar's end");
  // The track's filled part runs from the back's start (110) to the thumb's centre (210).
  ExpectPixel(image, 180, 128, 0x4080FF, "the track's filled part");
  ExpectPixel(image, 210, 128, 0xFFFF00, "the thumb");
  // The back at 50 mixes grey 80 and white FF to BF, times the dark texel 40.
  ExpectPixel(image, 260, 128, 0x303030, "the back beyond the thumb");
  // The box starts at (400, 100). The check is sampled 12 pixels in, and the box itself one pixel
  // in, where the check does not cover it.
  ExpectPixel(image, 412, 112, 0xFF0000, "the check");
  ExpectPixel(image, 401, 101, 0xFFFFFF, "the box around the check");
}

}  // namespace
}  // namespace zant::test
