// A screen fader that can leave one rectangle of the screen uncovered: four bands around
// the rectangle and, over it, the sprite `aperture`, tinted like the bands, whose own
// transparency makes a soft-edged spot. The tutorial hint and top-fade dialogs point at a
// control with it. It fades like CScreenFader (opens at a non-zero alpha, closes at 0,
// modal while open, takes no input) but keeps its alpha itself and writes it into every
// present sprite. Made in code from a layout element, not registered.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "controls/fade_motion.h"
#include "core/noncopyable.h"
#include "core/rect.h"
#include "core/vec2.h"
#include "gui/AWidget.h"

namespace zant {
class CSprite;
class CXmlNode;
}  // namespace zant

class CScreenFaderEx : public zant::AWidget, public zant::core::noncopyable {
public:
  enum Slot : int { LeftBand = 0, TopBand = 1, BottomBand = 2, RightBand = 3, Opening = 4, SlotCount = 5 };

  // The widget attributes of the node, then forced to cover the screen and be modal;
  // "aperture_sprite" switches openings on (any non-empty value) and "fade" (0..1) × 255
  // is the alpha. One whole-screen sprite until an opening is placed. `speed` may be a
  // whole number or a fraction; its sign is ignored.
  CScreenFaderEx(const zant::CXmlNode& node, float speed);
  ~CScreenFaderEx() override;

  // As CScreenFader's.
  void FadeTo(int alpha);
  void FadeDown(int from, int to);
  void FadeUp(int from, int to);
  int GetAlpha() const { return _alpha; }
  int GetTargetAlpha() const { return _motion.Target(_alpha); }
  bool IsFading() const { return _motion.GetMode() != CFadeMotion::Idle; }
  int GetFadeMode() const { return _motion.GetMode(); }
  float GetSpeed() const { return _motion.GetSpeed(); }
  void SetSpeed(float speed) { _motion.SetSpeed(speed); }

  // Screen pixels (left, top, right, bottom). The same rectangle again builds nothing;
  // (0, 0, 0, 0), or openings switched off, gives one whole-screen sprite. A side on the
  // screen's edge leaves its band's slot empty.
  void SetApertureRect(const zant::core::rect& rect);
  // The rectangle of that size centred on `centre`; (0, 0) takes the size of `aperture`.
  void SetAperture(const zant::core::vec2& centre, float width, float height);

  const std::shared_ptr<zant::CSprite>& GetSlot(Slot slot) const { return _slots[slot]; }
  const zant::core::rect& GetApertureRect() const { return _aperture_rect; }

protected:
  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  void StartFade(int from, int to);
  void PaintSlots();

  std::string _aperture_switch;
  std::array<std::shared_ptr<zant::CSprite>, SlotCount> _slots;
  zant::core::rect _aperture_rect;
  int _alpha = 0;
  CFadeMotion _motion;
};
