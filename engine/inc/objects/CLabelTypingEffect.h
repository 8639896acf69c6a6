// Reveals a label's text over a duration, like typing, then stops and, when asked,
// leaves its target. A duration of 0 or less shows the whole text at once and ends at the
// first pass with time. On a target that is not a label only the clock, the stop and the
// leaving run. Main thread only.
#pragma once

#include <memory>

#include "objects/ALabelEffect.h"

namespace zant {

class CLabelTypingEffect : public ALabelEffect {
public:
  CLabelTypingEffect(float duration, bool soft, bool detach_when_done);
  // The same settings at time 0, detached and stopped.
  CLabelTypingEffect(const CLabelTypingEffect& other);

  void Seek(int mode, float time) override;
  std::shared_ptr<AEffect> Clone() const override;

  float GetDuration() const { return _duration; }
  float GetTime() const { return _time; }

protected:
  // Once done it may leave its target, which can free it: nothing runs after that.
  void Apply(float dt, int channel_mask, EffectState* state) override;

private:
  float _duration;
  bool _soft;
  bool _detach_when_done;
  float _time = 0.0f;
};

}  // namespace zant
