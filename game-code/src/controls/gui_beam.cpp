/*
 * Runs an image's animated entrance as two parts side by side, a fade on the sprite and an emitter
 * moved along a line. Show starts both and resets the clock, DoUpdate advances the emitter by the
 * elapsed share of the appear time, and DoRender draws it over the picture. The fade runs as an
 * effect of its own, so either part may end first.
 */
#include "controls/gui_beam.h"

#include <algorithm>
#include <cmath>

#include "effects/CTransparencyEffect.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

CGuiBeam::CGuiBeam(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver) : zant::CGuiImage(node, receiver) {
  const zant::CXmlNode appear = node.GetChild("Appear");
  _emitter_alias = appear.GetAttribute("emitter");
  _offset = appear.GetAttributeVec2("offset", zant::core::vec2());
  const float time = appear.GetAttributeFloat("time", 0.0f);
  _appear_time = std::isfinite(time) && time > 0.0f ? time : 0.0f;
  _start = appear.GetAttributeVec2("start_pos", zant::core::vec2());
  _end = appear.GetAttributeVec2("end_pos", zant::core::vec2());
}

CGuiBeam::~CGuiBeam() = default;

// A share of 0 is the start point and 1 the end, both shifted by the offset: from x 100 to 300
// with offset 10, a share of 0.25 gives 160.
zant::core::vec2 CGuiBeam::PathPoint(float share) const {
  return {_offset.x + _start.x + share * (_end.x - _start.x), _offset.y + _start.y + share * (_end.y - _start.y)};
}

// Visible without animation only opens the widget; an appearance already running goes on.
void CGuiBeam::Show(bool visible, bool animated) {
  if (!visible) {
    Close();
    return;
  }
  if (animated) {
    // Old effects go first, or a second Show would leave two fades working on one transparency.
    if (Sprite() != nullptr) Sprite()->RemoveAllEffects(false);
    AddEffect(std::make_shared<CTransparencyEffect>(
        CTransparencyEffect::Params{2.0f * _appear_time, 1.0f, 0.0f, true, true}));
    _emitter.reset();
    if (!_emitter_alias.empty() && zant::engine::particles.IsAlive()) {
      const zant::core::vec2 at = PathPoint(0.0f);
      _emitter = zant::engine::particles->CreateEmitter(_emitter_alias, at.x, at.y, true);
    }
    _elapsed = 0.0f;
  }
  Open();
}

void CGuiBeam::StopAppear() {
  if (Sprite() != nullptr) Sprite()->RemoveAllEffects(false);
  _emitter.reset();
}

bool CGuiBeam::IsAppearing() const {
  return (Sprite() != nullptr && Sprite()->GetPlayingEffectCount() != 0) || (_emitter && _emitter->IsEmitting());
}

bool CGuiBeam::DoUpdate(float dt) {
  if (!zant::CGuiImage::DoUpdate(dt)) return false;
  if (!_emitter) return true;
  // An appear time of 0 never enters this branch, which also keeps it out of the division below.
  if (_elapsed < _appear_time) {
    // Clamped: a long last step ends the travel exactly at the end point.
    _elapsed = std::min(_elapsed + dt, _appear_time);
    _emitter->SetPosition(PathPoint(_elapsed / _appear_time));
    _emitter->Update(dt);
    if (_elapsed >= _appear_time) _emitter->StopEmitting();
  } else {
    // Travel is over, but the emitter still needs updates until its last particles are gone.
    _emitter->Update(dt);
    if (!_emitter->IsEmitting()) _emitter.reset();
  }
  return true;
}

void CGuiBeam::DoRender() {
  zant::CGuiImage::DoRender();
  if (_emitter) _emitter->Render();
}
