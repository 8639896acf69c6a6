/*
 * Covers the screen with up to five sprites that share one alpha, held in a field because the set
 * of sprites changes whenever the opening moves. Placing an opening throws the old sprites away
 * and builds new ones at the current alpha, so it can happen in the middle of a fade. Fades change
 * the field and then repaint whatever slots are filled.
 */
#include "controls/screen_fader_ex.h"

#include "controls/fader_cover.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/SpriteDesc.h"
#include "resources/resources.h"
#include "xml/CXmlNode.h"

namespace {

// The opening's sprite is always this one, whatever the layout's switch says.
constexpr char kApertureAlias[] = "aperture";

// Returns a reference, so the fallback for a sprite cache that is not alive has to be static to
// outlive the call.
const zant::SpriteDesc& ApertureDesc() {
  static const zant::SpriteDesc empty;
  if (!zant::resources::sprites.IsAlive()) return empty;
  return zant::resources::sprites->GetSprite(kApertureAlias);
}

}  // namespace

CScreenFaderEx::CScreenFaderEx(const zant::CXmlNode& node, float speed)
    : zant::AWidget(node, 0, 0, zant::AWidget::Closed),
      _aperture_switch(node.GetAttribute("aperture_sprite")),
      _alpha(fader_cover::ReadFade(node)),
      _motion(speed) {
  const zant::core::vec2 screen = fader_cover::ScreenSize();
  AssignPosition(0.0f, 0.0f);
  SetSize(screen.x, screen.y);
  SetModal(true);
  _slots[LeftBand] = fader_cover::MakeBand(0.0f, 0.0f, GetWidth(), GetHeight(), _alpha);
}

CScreenFaderEx::~CScreenFaderEx() {
  for (auto& slot : _slots) slot.reset();
}

void CScreenFaderEx::FadeTo(int alpha) {
  alpha = fader_cover::ClampAlpha(alpha);
  if (alpha != _alpha) StartFade(_alpha, alpha);
}

void CScreenFaderEx::FadeDown(int from, int to) { StartFade(from, to); }

void CScreenFaderEx::FadeUp(int from, int to) { StartFade(from, to); }

void CScreenFaderEx::StartFade(int from, int to) {
  _alpha = fader_cover::ClampAlpha(from);
  PaintSlots();
  _motion.Start(_alpha, fader_cover::ClampAlpha(to));
  if (!IsOpened()) Open();
}

void CScreenFaderEx::PaintSlots() {
  for (const auto& slot : _slots)
    if (slot) fader_cover::Paint(*slot, _alpha);
}

void CScreenFaderEx::SetApertureRect(const zant::core::rect& rect) {
  // The stored rectangle starts as the default one, so clearing an opening that was never placed
  // keeps the constructor's sprite.
  if (rect == _aperture_rect) return;
  _aperture_rect = rect;
  for (auto& slot : _slots) slot.reset();
  const float w = GetWidth(), h = GetHeight();
  if (rect == zant::core::rect() || _aperture_switch.empty()) {
    _slots[LeftBand] = fader_cover::MakeBand(0.0f, 0.0f, w, h, _alpha);
    return;
  }
  // On a 1000 by 600 screen, (200, 100, 500, 400) gives a left band 200 wide and a right band 500
  // wide, both full height. Between them lie a top band 100 high and a bottom band 200 high, each
  // 300 wide. The bands do not overlap, since translucent sprites on top of each other would look
  // darker there.
  const float span = rect.right - rect.left;
  if (rect.left > 0.0f) _slots[LeftBand] = fader_cover::MakeBand(0.0f, 0.0f, rect.left, h, _alpha);
  if (rect.top > 0.0f) _slots[TopBand] = fader_cover::MakeBand(rect.left, 0.0f, span, rect.top, _alpha);
  if (rect.bottom < h)
    _slots[BottomBand] = fader_cover::MakeBand(rect.left, rect.bottom, span, h - rect.bottom, _alpha);
  if (rect.right < w) _slots[RightBand] = fader_cover::MakeBand(rect.right, 0.0f, w - rect.right, h, _alpha);
  _slots[Opening] =
      std::make_shared<zant::CSprite>(ApertureDesc(), rect.left, rect.top, span, rect.bottom - rect.top, 0.0f);
  // The bands get the alpha from MakeBand; this sprite is built without it and would not match
  // them until the next fade step.
  fader_cover::Paint(*_slots[Opening], _alpha);
}

void CScreenFaderEx::SetAperture(const zant::core::vec2& centre, float width, float height) {
  if (width == 0.0f && height == 0.0f) {
    const zant::core::rect& source = ApertureDesc().source_rect;
    width = source.right - source.left;
    height = source.bottom - source.top;
  }
  SetApertureRect(
      {centre.x - width / 2.0f, centre.y - height / 2.0f, centre.x + width / 2.0f, centre.y + height / 2.0f});
}

bool CScreenFaderEx::DoUpdate(float dt) {
  if (!_motion.Step(_alpha, dt)) return true;
  PaintSlots();
  if (_alpha == 0) Close();
  return true;
}

void CScreenFaderEx::DoRender() {
  for (const auto& slot : _slots)
    if (slot) slot->Render();
}
