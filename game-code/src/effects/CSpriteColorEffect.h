// A sprite's colour (alpha, red, green, blue) along four key curves read from XML:
//   <SolvedColor duration="1.5" ani_mode="PINGPONG|LOOP" linear="false">
//     <Color t="0" color="ff336699"/> <Color t="1" a="ff" r="20" g="0" b="0"/>
//   </SolvedColor>
// Colours are hexadecimal, with or without 0x; `color` gives all four channels and wins
// over `a r g b`. It runs once and stops, there and back with PINGPONG, and again and
// again with LOOP until its owner asks it to finish; the finishing step writes no colour.
#pragma once

#include <memory>

#include "core/curve.h"
#include "effects/ASpriteEffect.h"

namespace zant {
class CXmlNode;
}

class CSpriteColorEffect : public ASpriteEffect {
public:
  // The element may be invalid: a one-second effect without keys (transparent black).
  CSpriteColorEffect(const zant::CXmlNode& node, zant::IEffectTarget* target);

  void Seek(int mode, float time) override;
  // A full copy: clock, direction and curves included.
  std::shared_ptr<zant::AEffect> Clone() const override;

  int GetFlags() const { return _flags; }
  float GetDuration() const { return _duration; }
  float GetTime() const { return _time; }
  int GetDirection() const { return _direction; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  void Load(const zant::CXmlNode& node);

  int _flags = 0;
  float _duration = 1.0f;
  float _time = 0.0f;
  int _direction = 1;
  zant::core::curve _alpha;
  zant::core::curve _red;
  zant::core::curve _green;
  zant::core::curve _blue;
};
