/*
 * Works out which two bands a full screen leaves around the game's picture and covers them with
 * sprites. Load only stores names; the first Update outside windowed mode turns them into sprites,
 * so Load has to come before it. Each such Update lays the bands out afresh, and Render draws the
 * pair that Update chose.
 */
#include "wide_screen_decorator.h"

#include <algorithm>

#include "kernel/IGraphics.h"
#include "kernel/ITexture.h"
#include "kernel/IWindow.h"
#include "kernel/WindowTypes.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

using namespace zant;

namespace {

constexpr uint32_t kBarColour = 0xFF000000;

std::shared_ptr<CSprite> MakeBorderSprite(const std::string& alias) {
  if (!alias.empty() && resources::sprites.IsAlive())
    return std::make_shared<CSprite>(resources::sprites->GetSprite(alias), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  // Without a name or a sprite cache the result is a sprite with no texture rather than a null
  // pointer, so the layout and drawing code can use all four sprites unchecked.
  return std::make_shared<CSprite>(texture_ptr(), core::rect(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// The sprite covers the band exactly: its pivot at the band's top-left corner.
void CoverBand(CSprite& sprite, const core::rect& band) {
  sprite.SetHotSpot(0.0f, 0.0f);
  sprite.FitToRect(band, 0.0f);
}

// A band narrower than the picture shows the picture's left part at its own scale; a
// wider one stretches the whole picture.
void CoverSideBand(CSprite& sprite, const core::rect& band, const core::rect& saved) {
  CoverBand(sprite, band);
  // With a picture 128 wide, a band of 100 shows its left 100 units, while a band of 200 shows all
  // 128 stretched. The width comes from the saved rectangle because the sprite's own may already
  // have been cut down by an earlier, narrower layout.
  const float width = std::min(band.right - band.left, saved.right - saved.left);
  sprite.SetSourceRect(core::rect(saved.left, saved.top, saved.left + width, saved.bottom));
}

}  // namespace

CWideScreenDecorator::CWideScreenDecorator() = default;

CWideScreenDecorator::~CWideScreenDecorator() = default;

void CWideScreenDecorator::Load(const CXmlFile& document) {
  const CXmlNode screen = document.GetNode("/Config/Screen");
  _left_name = screen.GetAttribute("left_border_sprite", "");
  _top_name = screen.GetAttribute("top_border_sprite", "");
  _right_name = screen.GetAttribute("right_border_sprite", "");
  _bottom_name = screen.GetAttribute("bottom_border_sprite", "");
}

void CWideScreenDecorator::Update() {
  // Leaving here keeps the previous layout, _active included, which is why Render tests for
  // windowed mode itself.
  if (!kernel::window.IsAlive() || !kernel::graphics.IsAlive() || kernel::window->IsWindowed()) return;
  const int screen_w = kernel::window->GetWidth(window_mode_current);
  const int screen_h = kernel::window->GetHeight(window_mode_current);
  const int game_w = kernel::graphics->GetWidth();
  const int game_h = kernel::graphics->GetHeight();
  _active = false;
  if (screen_w > 0 && screen_h > 0 && game_w > 0 && game_h > 0) {
    const float W = static_cast<float>(screen_w), H = static_cast<float>(screen_h);
    const float w = static_cast<float>(game_w), h = static_cast<float>(game_h);
    // Height over width is compared: the smaller ratio belongs to the wider shape. Equal ratios
    // match neither branch and leave the decorator inactive.
    const float a = H / W, g = h / w;
    if (g > a) {
      const float s = H / h;
      const float m = (W - w * s) / 2.0f;
      // Dividing by the scale turns screen pixels into game units. A 1024x768 game on 1920x1080
      // has s = 1.40625 and m = 240, so the left band runs from about -170.7 to 0 and the right
      // one from 1024 to about 1194.7.
      _first_band = core::rect(-m / s, 0.0f, 0.0f, h);
      _second_band = core::rect(w, 0.0f, w + m / s, h);
      _active = true;
      _side_bands = true;
    } else if (a > g) {
      // On a screen at least as high as the game the bars reach past its edges, which is
      // harmless; on a lower one (H - h) / 2 would be negative, so the band takes its real
      // height in game units.
      const float m = H >= h ? (H - h) / 2.0f : (H * w / W - h) / 2.0f;
      // For a 1024x768 game, a 1280x1024 screen gives m = 128, and an 800x640 one gives (819.2 -
      // 768) / 2 = 25.6.
      _first_band = core::rect(0.0f, -m, w, 0.0f);
      _second_band = core::rect(0.0f, h, w, h + m);
      _active = true;
      _side_bands = false;
    }
  }
  // This comes before the test of _active, so the sprites exist by the time an active layout
  // places or draws them.
  if (_sprites_pending) CreateSprites();
  if (!_active) return;
  if (_side_bands) {
    CoverSideBand(*_left, _first_band, _left_source);
    CoverSideBand(*_right, _second_band, _right_source);
  } else {
    CoverBand(*_top, _first_band);
    CoverBand(*_bottom, _second_band);
  }
}

void CWideScreenDecorator::CreateSprites() {
  _left = MakeBorderSprite(_left_name);
  _top = MakeBorderSprite(_top_name);
  _right = MakeBorderSprite(_right_name);
  _bottom = MakeBorderSprite(_bottom_name);
  // The source rectangles are recorded before any layout can narrow them.
  _left_source = _left->GetSourceRect();
  _top_source = _top->GetSourceRect();
  _right_source = _right->GetSourceRect();
  _bottom_source = _bottom->GetSourceRect();
  _top->SetColor(kBarColour);
  _bottom->SetColor(kBarColour);
  _sprites_pending = false;
}

void CWideScreenDecorator::Render() {
  if (!_active || !kernel::window.IsAlive() || kernel::window->IsWindowed()) return;
  if (_side_bands) {
    _left->Render();
    _right->Render();
  } else {
    _top->Render();
    _bottom->Render();
  }
}
