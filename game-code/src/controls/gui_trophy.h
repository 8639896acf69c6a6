// One trophy's icon: enabled (won), disabled (not yet) or denied looks, each with a hover
// look that fades in under the pointer. Winning can be animated: an emitter and a sound,
// the disabled look fading out and, after a delay, the enabled look fading in. Only the
// texels of the hover look take the mouse. A left click toggles the trophy when the game
// value use_cheats is set; the right button is reported as button 1.
#pragma once

#include <memory>
#include <string>

#include "core/timer.h"
#include "core/vec2.h"
#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {
class AEmitter;
class CSprite;
}  // namespace zant

class CGuiTrophy : public zant::CGuiControl, public zant::GuiControlCreator<CGuiTrophy> {
public:
  CGuiTrophy(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~CGuiTrophy() override;

  // Animated unless `immediately`; during the animation `immediately` finishes it.
  void Enable(bool immediately);
  void Disable();
  void Deny();
  // Ends a running animation at once: the enabled look opaque, no emitter.
  void FinishEnabling();
  void StopAppear() { FinishEnabling(); }
  bool IsEnabled() const { return _enabled; }
  bool IsDenied() const { return _denied; }
  bool IsEnabling() const { return _enabling; }
  const zant::core::vec2& GetHintOffset() const { return _hint_offset; }

  // The hover fades of every trophy, in seconds (the trophy room's layout sets them).
  static void SetHoverTimes(float enter, float leave);
  static float GetHoverEnterTime() { return _hover_enter_time; }
  static float GetHoverLeaveTime() { return _hover_leave_time; }

  const std::shared_ptr<zant::CSprite>& GetCurrentLook() const { return _current; }
  const std::shared_ptr<zant::CSprite>& GetCurrentHoverLook() const { return _current_hover; }
  const std::shared_ptr<zant::CSprite>& GetEnabledLook() const { return _enabled_look; }
  const std::shared_ptr<zant::CSprite>& GetDisabledLook() const { return _disabled_look; }
  const std::shared_ptr<zant::AEmitter>& GetAppearEmitter() const { return _emitter; }

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void OnLeftDown() override;
  void OnRightDown() override;
  void OnRightUp() override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  std::string Describe(zant::CXmlNode* node) override;
  zant::core::rect GetBounds() override;

private:
  void ShowPair(const std::shared_ptr<zant::CSprite>& look, const std::shared_ptr<zant::CSprite>& hover);
  void StartHoverFade(bool fade_in, float duration);

  bool _enabled = false;
  bool _enabling = false;
  bool _denied = false;
  std::shared_ptr<zant::CSprite> _enabled_look;
  std::shared_ptr<zant::CSprite> _disabled_look;
  std::shared_ptr<zant::CSprite> _denied_look;
  std::shared_ptr<zant::CSprite> _current;
  std::shared_ptr<zant::CSprite> _enabled_hover;
  std::shared_ptr<zant::CSprite> _disabled_hover;
  std::shared_ptr<zant::CSprite> _denied_hover;
  std::shared_ptr<zant::CSprite> _current_hover;
  std::shared_ptr<zant::AEmitter> _emitter;
  zant::core::timer _delay;
  std::string _emitter_alias;
  zant::core::vec2 _offset;
  std::string _sound_alias;
  float _disappear_time = 0.0f;
  uint32_t _delay_ms = 0;
  float _appear_time = 0.0f;
  zant::core::vec2 _hint_offset;

  static inline float _hover_enter_time = 0.0f;
  static inline float _hover_leave_time = 0.0f;
};
