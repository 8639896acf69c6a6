// The faders as the real GL back end draws them: a flat quad without texture, blended over
// what lies beneath by its alpha, and the aperture fader's opening from our own GUI atlas.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "controls/screen_fader.h"
#include "controls/screen_fader_ex.h"
#include "core/rect.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "support/MemoryFileSystem.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/XmlText.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

// Draws the faders through the real GL back end and reads the frame back, so blending and geometry
// are judged by the colours on screen. Each test lays a white quad over the whole screen, renders
// the fader on top within the same frame and compares the channels with a grey worked out from the
// alpha. The aperture test must first load the GUI atlas into the memory file system and lend its
// caches to the global resource pointers, which TearDown takes back.
int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// A file that cannot be opened gives an empty string, not an error, so the caller has to check.
// Binary mode keeps the PNG bytes as they are.
std::string ReadDataFile(const std::string& name) {
  std::ifstream in(zant::test::InBuildTree(ZANT_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FaderPixels : public RealGlGraphicsTest {
protected:
  FaderPixels() : RealGlGraphicsTest("Quillomar fader pixels") {}

  // The global pointers let go before the caches they point to are destroyed, and the sprite cache
  // goes before the texture cache it was built on.
  void TearDown() override {
    resources::sprites.Reset();
    resources::textures.Reset();
    _sprites.reset();
    _textures.reset();
    RealGlGraphicsTest::TearDown();
  }

  // The GUI atlas and its sprite script from our data folder.
  void LoadGuiAtlas() {
    for (const char* name : {"Settings/Generated/gui_sprites.xml", "Textures/gui.png"}) {
      std::string key = name;
      // The disk is read under the name as written, but the memory file is stored in lower case,
      // "textures/gui.png" for "Textures/gui.png". The cast is needed because tolower is undefined
      // for negative characters.
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      files->files[key] = ReadDataFile(name);
      ASSERT_FALSE(files->files[key].empty()) << name;
    }
    _textures =
        std::make_unique<resources_impl::CTextureCache>(nullptr, false, core::singleton_ptr<IXmlCache>(&_xml, &_alive));
    _sprites = std::make_unique<resources_impl::CSpriteCache>(
        nullptr, false, 60.0f, core::singleton_ptr<IXmlCache>(&_xml, &_alive), core::singleton_ptr<IRenderStateCache>(),
        core::singleton_ptr<ITextureCache>(_textures.get(), &_alive));
    _textures->LoadScript("Settings/Generated/gui_sprites.xml");
    _sprites->LoadScript("Settings/Generated/gui_sprites.xml");
    resources::textures.Set({static_cast<ITextureCache*>(_textures.get()), &_alive});
    resources::sprites.Set({static_cast<ISpriteCache*>(_sprites.get()), &_alive});
    ASSERT_TRUE(_sprites->HasSprite("aperture"));
  }

  // A white quad over the whole screen.
  static std::unique_ptr<CSprite> White() {
    auto white = std::make_unique<CSprite>(texture_ptr(), core::rect(0, 0, 1, 1), 0.0f, 0.0f,
                                           static_cast<float>(kernel::graphics->GetWidth()),
                                           static_cast<float>(kernel::graphics->GetHeight()), 0.0f);
    white->SetColor(0xFFFFFFFFu);
    return white;
  }

  static void ExpectGrey(const platform::PixelImage& image, int x, int y, int grey, int tolerance) {
    const uint32_t pixel = image.At(x, y);
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(grey, Channel(pixel, shift), tolerance) << "at (" << x << ", " << y << ") " << std::hex << pixel;
  }

  ScopedRecordingLog log;
  ScopedMemoryFileSystem files;
  // Declared before the caches that point to it, so it outlives them.
  resources_impl::CXmlCache _xml{true};
  std::unique_ptr<resources_impl::CTextureCache> _textures;
  std::unique_ptr<resources_impl::CSpriteCache> _sprites;
};

TEST_F(FaderPixels, HalfCoverOverWhiteReadsMidGrey) {
  if (IsSkipped()) return;
  const std::unique_ptr<CSprite> white = White();
  CScreenFader fader(0, 0, 250.0f);
  fader.SetAlpha(128);
  ASSERT_TRUE(fader.IsOpened());
  const platform::PixelImage image = Frame([&] {
    white->Render();
    fader.Render();
  });
  ASSERT_GT(image.width, 0);
  // 255 × (1 − 128/255) + 1 × 128/255 = 127.5.
  for (const auto& [x, y] :
       {std::pair{2, 2}, std::pair{image.width / 2, image.height / 2}, std::pair{image.width - 3, image.height - 3}})
    ExpectGrey(image, x, y, 127, 2);
}

TEST_F(FaderPixels, TheOpeningShowsTheSpotAndMeetsTheBandsWithoutASeam) {
  if (IsSkipped()) return;
  LoadGuiAtlas();
  // An ASSERT inside the helper leaves only the helper, so the test has to stop itself.
  if (HasFatalFailure()) return;
  const std::unique_ptr<CSprite> white = White();
  CScreenFaderEx fader(XmlRoot(R"(<TopFader id="F" aperture_sprite="1"/>)"), 250.0f);
  // Whole-pixel centre, so the opening's edges 64 pixels away fall between two pixels.
  const int cx = kernel::graphics->GetWidth() / 2, cy = kernel::graphics->GetHeight() / 2;
  fader.SetAperture(core::vec2(static_cast<float>(cx), static_cast<float>(cy)), 0.0f, 0.0f);
  fader.FadeTo(135);
  // One long step completes the fade; the alpha is checked before any pixel is judged.
  fader.Update(10.0f);
  ASSERT_EQ(135, fader.GetAlpha());
  const platform::PixelImage image = Frame([&] {
    white->Render();
    fader.Render();
  });
  ASSERT_GT(image.width, 0);
  // 255 × (1 − 135/255) + 135/255 ≈ 120.5.
  const int covered = 120;
  ExpectGrey(image, 5, 5, covered, 3);
  ExpectGrey(image, cx, cy, 255, 3);
  // Across each edge where a band meets the opening: covered on both sides, and no line
  // brighter than both its neighbours.
  const int half = 64;
  // Each walk starts 6 pixels before an edge, so steps 5 and 6 lie on either side of it: cx - 65
  // and cx - 64 on the left, cx + 63 and cx + 64 on the right.
  for (const auto& [x0, y0, dx, dy] : {std::tuple{cx - half - 6, cy, 1, 0}, std::tuple{cx + half - 6, cy, 1, 0},
                                       std::tuple{cx, cy - half - 6, 0, 1}, std::tuple{cx, cy + half - 6, 0, 1}}) {
    // -1 means no value yet, so comparing starts at the third pixel. The middle of three is
    // judged: 120, 124, 120 fails, while a steady rise such as 120, 124, 130 passes.
    int previous = -1, before_previous = -1;
    for (int i = 0; i < 12; ++i) {
      const int x = x0 + dx * i, y = y0 + dy * i;
      const int value = Channel(image.At(x, y), 8);
      // The last band pixel and the opening's opaque edge beside it.
      if (i == 5 || i == 6) ExpectGrey(image, x, y, covered, 3);
      if (before_previous >= 0) {
        EXPECT_FALSE(previous > before_previous && previous > value)
            << "a bright line before (" << x << ", " << y << "): " << before_previous << " " << previous << " "
            << value;
      }
      before_previous = previous;
      previous = value;
    }
  }
}

}  // namespace
}  // namespace zant::test
