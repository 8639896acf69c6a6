/*
 * Switches a trophy between disabled, enabled and denied, each with a look and a hover sprite laid
 * over it. _current and _current_hover name the pair in use, and DoUpdate and DoRender work on
 * that pair except while _enabling is set; then they run the disabled look, the enabled look and
 * the emitter together. Enable starts that animation and DoUpdate ends it, while Disable and Deny
 * cut it short through ShowPair. Transparency runs from 0, fully visible, to 1, invisible.
 */
#include "controls/gui_trophy.h"

#include <cmath>

#include "effects/CMouseInOutEffect.h"
#include "effects/CTransparencyEffect.h"
#include "gui/IGuiEventReceiver.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/depots/depot_xml.h"
#include "systems/CGameValue.h"
#include "systems/IMedia.h"
#include "systems/IParticles.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace {

// May return null, so every use of a look or hover sprite tests it first.
std::shared_ptr<zant::CSprite> TrophyLook(const std::string& alias, float x, float y) {
  if (alias.empty() || !zant::resources::sprites.IsAlive()) return nullptr;
  // An unknown alias gets the cache's warning and its empty description.
  return std::make_shared<zant::CSprite>(zant::resources::sprites->GetSprite(alias), x, y, 0.0f, 0.0f, 0.0f);
}

// The effects are removed before the value is set, so no running fade can overwrite it.
void Settle(const std::shared_ptr<zant::CSprite>& look, float transparency) {
  if (!look) return;
  look->RemoveAllEffects(false);
  look->SetTransparency(transparency);
}

float FiniteSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

}  // namespace

CGuiTrophy::CGuiTrophy(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : zant::CGuiControl(node, receiver, 0, 1) {
  const zant::CXmlNode sprites = node.GetChild("Sprites");
  const float x = GetX();
  const float y = GetY();
  _enabled_look = TrophyLook(sprites.GetAttribute("enabled"), x, y);
  _disabled_look = TrophyLook(sprites.GetAttribute("disabled"), x, y);
  _denied_look = TrophyLook(sprites.GetAttribute("denied"), x, y);
  _enabled_hover = TrophyLook(sprites.GetAttribute("hover_enabled"), x, y);
  _disabled_hover = TrophyLook(sprites.GetAttribute("hover_disabled"), x, y);
  _denied_hover = TrophyLook(sprites.GetAttribute("hover_denied"), x, y);
  // Hover sprites begin invisible and only the mouse fades them in.
  for (const auto* hover : {&_enabled_hover, &_disabled_hover, &_denied_hover})
    if (*hover) (*hover)->SetTransparency(1.0f);

  const zant::CXmlNode appear = node.GetChild("Appear");
  _emitter_alias = appear.GetAttribute("emitter");
  _sound_alias = appear.GetAttribute("sound");
  _offset = appear.GetAttributeVec2("offset", zant::core::vec2());
  _disappear_time = FiniteSeconds(appear.GetAttributeFloat("disabled_disappear_time", 0.0f));
  const std::string where = "trophy " + GetId() + " Appear@enabled_delay";
  const int delay = SecondsToMs(appear.GetAttributeFloat("enabled_delay", 0.0f), where.c_str());
  _delay_ms = delay > 0 ? static_cast<uint32_t>(delay) : 0u;
  _appear_time = FiniteSeconds(appear.GetAttributeFloat("enabled_appear_time", 0.0f));
  _hint_offset = node.GetAttributeVec2("hint_offset", zant::core::vec2());

  // A new trophy shows as disabled until Enable or Deny is called.
  _current = _disabled_look;
  _current_hover = _disabled_hover;
}

CGuiTrophy::~CGuiTrophy() = default;

void CGuiTrophy::SetHoverTimes(float enter, float leave) {
  _hover_enter_time = FiniteSeconds(enter);
  _hover_leave_time = FiniteSeconds(leave);
}

// A denied trophy ignores this, and so does one already enabled and at rest. During the animation,
// an immediate call finishes it and a second animated call restarts the emitter, the sound and the
// fade-out.
void CGuiTrophy::Enable(bool immediately) {
  if (_denied) return;
  if (_enabled && !_enabling) return;
  if (_enabling && immediately) {
    // _enabling stays set here; the next DoUpdate clears it, as the emitter is gone and the delay
    // stopped.
    FinishEnabling();
    return;
  }
  if (!immediately) {
    _emitter.reset();
    if (!_emitter_alias.empty() && zant::engine::particles.IsAlive())
      _emitter = zant::engine::particles->CreateEmitter(_emitter_alias, GetX() + _offset.x, GetY() + _offset.y, true);
    if (!_sound_alias.empty() && zant::engine::media.IsAlive()) zant::engine::media->QueueSound(_sound_alias);
    // The disabled look fades out from now, while the enabled one waits invisible for the delay to
    // end.
    if (_disabled_look) {
      _disabled_look->RemoveAllEffects(false);
      if (_disappear_time > 0.0f) {
        _disabled_look->SetTransparency(0.0f);
        _disabled_look->AddEffect(std::make_shared<CTransparencyEffect>(
            CTransparencyEffect::Params{_disappear_time, 0.0f, 1.0f, true, true}));
      } else {
        _disabled_look->SetTransparency(1.0f);
      }
    }
    // A running delay keeps its start: a second win does not push the fade-in back.
    _delay.Run();
    _delay.SetDuration(_delay_ms);
    Settle(_enabled_look, 1.0f);
    _enabling = true;
  } else {
    Settle(_enabled_look, 0.0f);
  }
  // Set already at the start of the animation, because DoUpdate puts the delayed fade-in on
  // _current.
  _current = _enabled_look;
  _current_hover = _enabled_hover;
  if (_current_hover) {
    _current_hover->SetTransparency(1.0f);
    _current_hover->RemoveAllEffects(false);
  }
  _enabled = true;
}

// The common path of Disable and Deny. The animation is finished first, so that no emitter or
// pending delay survives into the new state. The look is made fully visible again because an
// earlier Enable may have faded it out.
void CGuiTrophy::ShowPair(const std::shared_ptr<zant::CSprite>& look, const std::shared_ptr<zant::CSprite>& hover) {
  FinishEnabling();
  _current = look;
  _current_hover = hover;
  if (_current) {
    _current->SetTransparency(0.0f);
    _current->RemoveAllEffects(false);
  }
  if (_current_hover) {
    _current_hover->SetTransparency(1.0f);
    _current_hover->RemoveAllEffects(false);
  }
  _enabled = false;
  _enabling = false;
}

// Also lifts a denial, after which Enable works again.
void CGuiTrophy::Disable() {
  ShowPair(_disabled_look, _disabled_hover);
  _denied = false;
}

// The flag makes Enable do nothing until Disable clears it.
void CGuiTrophy::Deny() {
  ShowPair(_denied_look, _denied_hover);
  _denied = true;
}

// Brings the enabled look to its final state but leaves _enabled and _enabling to the callers.
void CGuiTrophy::FinishEnabling() {
  _delay.Stop();
  Settle(_enabled_look, 0.0f);
  _emitter.reset();
}

bool CGuiTrophy::DoUpdate(float dt) {
  if (!_enabling) {
    if (_current) _current->Update(dt);
    if (_current_hover) _current_hover->Update(dt);
    return true;
  }
  // _current is not updated separately here: it is the enabled look, and a second update would run
  // its fade at double speed.
  if (_disabled_look) _disabled_look->Update(dt);
  if (_enabled_look) _enabled_look->Update(dt);
  if (_emitter) {
    _emitter->Update(dt);
    if (!_emitter->IsEmitting()) _emitter.reset();
  }
  if (_delay.IsExpired()) {
    // Stopped at once, so the fade-in is added a single time and the end test below can pass.
    _delay.Stop();
    if (_current) {
      if (_appear_time != 0.0f)
        _current->AddEffect(
            std::make_shared<CTransparencyEffect>(CTransparencyEffect::Params{_appear_time, 1.0f, 0.0f, true, true}));
      else
        _current->SetTransparency(0.0f);
    }
  }
  // The fade-in must have started before the animation ends, or a short (or missing)
  // emitter would leave a won trophy invisible.
  if (!_emitter && _delay.IsStopped()) _enabling = false;
  // The fade-in may still be running when _enabling clears. It goes on without a break, since the
  // branch at the top keeps updating _current.
  return true;
}

// Hover sprites are left out during the animation, in line with the mouse handlers, which ignore
// enter and leave then.
void CGuiTrophy::DoRender() {
  if (_enabling) {
    if (_disabled_look) _disabled_look->Render();
    if (_enabled_look) _enabled_look->Render();
    if (_emitter) _emitter->Render();
    return;
  }
  if (_current) _current->Render();
  if (_current_hover) _current_hover->Render();
}

// The hit test uses the hover sprite even while it is invisible; a state without one cannot be
// hit.
bool CGuiTrophy::ContainsPoint(float x, float y) { return _current_hover && _current_hover->HitTest(x, y, 2); }

// Needs a current hover sprite, which both callers check. A fade that interrupts another starts
// from the transparency reached: leaving when the sprite is at 0.4 fades out from 0.4 instead of
// jumping to 0.
void CGuiTrophy::StartHoverFade(bool fade_in, float duration) {
  float start = fade_in ? 1.0f : 0.0f;
  if (_current_hover->GetEffectCount() != 0) {
    start = _current_hover->GetTransparency();
    _current_hover->RemoveAllEffects(false);
  }
  _current_hover->AddEffect(std::make_shared<CMouseInOutEffect>(start, fade_in, duration));
}

void CGuiTrophy::OnMouseEnter() {
  // Returns before the base class call too, so the base handler does not run for this enter.
  if (_enabling) return;
  if (_current_hover) StartHoverFade(true, _hover_enter_time);
  zant::CGuiControl::OnMouseEnter();
}

void CGuiTrophy::OnMouseLeave() {
  if (_enabling) return;
  if (_current_hover) StartHoverFade(false, _hover_leave_time);
  zant::CGuiControl::OnMouseLeave();
}

// Does something only when the game value "use_cheats" exists and is not 0. The click then toggles
// the trophy, and a denied one stays denied. _enabled is set from the start of the animation, so a
// click during it disables.
void CGuiTrophy::OnLeftDown() {
  if (!zant::engine::values.IsAlive()) return;
  zant::CGameValue* cheats = zant::engine::values->FindValue("use_cheats");
  if (cheats == nullptr || cheats->GetValueVariant().ToInt() == 0) return;
  if (_enabled)
    Disable();
  else if (!_denied)
    Enable(false);
}

void CGuiTrophy::OnRightDown() { ReportButtonDown(1); }

void CGuiTrophy::OnRightUp() { ReportButtonUp(1); }

// Moves all six sprites, not just the current pair, so that a later change of state shows its look
// in the right place. A running emitter stays where it was created.
bool CGuiTrophy::OnMoving(float& x, float& y) {
  for (const auto* look :
       {&_enabled_look, &_disabled_look, &_denied_look, &_enabled_hover, &_disabled_hover, &_denied_hover})
    if (*look) (*look)->SetPosition(x, y);
  return true;
}

std::string CGuiTrophy::Describe(zant::CXmlNode*) { return "trophy control"; }

// The size comes from the enabled look in every state, so the bounds do not change when the trophy
// is won or denied. Without that look they are 10 by 10.
zant::core::rect CGuiTrophy::GetBounds() {
  const float w = _enabled_look ? _enabled_look->GetWidth() : 10.0f;
  const float h = _enabled_look ? _enabled_look->GetHeight() : 10.0f;
  return {GetX(), GetY(), GetX() + w, GetY() + h};
}
