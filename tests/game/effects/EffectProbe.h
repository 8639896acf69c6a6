// A bare graphic object for the effect tables: it shows what its effects write, and
// answers whether any channel of its effect state is not finite.
#pragma once

#include <cmath>
#include <memory>

#include "objects/AGfxObject.h"
#include "objects/EffectState.h"

namespace game_test {

class EffectProbe : public zant::AGfxObject {
public:
  explicit EffectProbe(float x = 0.0f, float y = 0.0f, float transparency = 0.0f, float zoom = 0.0f, float angle = 0.0f)
      : zant::AGfxObject(x, y, transparency, zoom, zoom, angle, nullptr) {}
  EffectProbe(const EffectProbe& other) = default;

  bool IsPlaying() const override { return false; }
  std::shared_ptr<zant::AGfxObject> Clone() const override { return std::make_shared<EffectProbe>(*this); }

protected:
  void OnUpdate(float /*dt*/) override {}
  void OnRender() override {}
};

// Every channel of the state and every shown value is finite.
inline bool AllFinite(const zant::AGfxObject& object) {
  const zant::EffectState* s = object.GetEffectState();
  if (s) {
    for (float v : {s->position_base.x, s->position_base.y, s->position_delta.x, s->position_delta.y,
                    s->transparency_base, s->transparency_delta, s->zoom_base.x, s->zoom_base.y, s->zoom_delta.x,
                    s->zoom_delta.y, s->angle_base, s->angle_delta})
      if (!std::isfinite(v)) return false;
  }
  for (float v : {object.GetX(), object.GetY(), object.GetTransparency(), object.GetScaleX(), object.GetScaleY(),
                  object.GetAngle()})
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace game_test
