#include "objects/CLabelTypingEffect.h"

#include "objects/CLabel.h"

namespace zant {

CLabelTypingEffect::CLabelTypingEffect(float duration, bool soft, bool detach_when_done)
    : _duration(duration), _soft(soft), _detach_when_done(detach_when_done) {}

CLabelTypingEffect::CLabelTypingEffect(const CLabelTypingEffect& other)
    : ALabelEffect(other), _duration(other._duration), _soft(other._soft), _detach_when_done(other._detach_when_done) {}

std::shared_ptr<AEffect> CLabelTypingEffect::Clone() const { return std::make_shared<CLabelTypingEffect>(*this); }

void CLabelTypingEffect::Seek(int mode, float time) {
  if (mode == seek_start) _time = 0.0f;
  if (mode == seek_forward) _time += time;
  if (mode == seek_end) _time = _duration;
}

void CLabelTypingEffect::Apply(float dt, int /*channel_mask*/, EffectState* /*state*/) {
  _time += dt;
  const bool timed = _duration > 0.0f;
  // Without a duration the text is whole at once; it still ends only at a pass with time.
  const float end = timed ? _duration : 0.0f;
  CLabel* label = GetTypedTarget();
  if (_time <= end) {
    if (label) label->SetVisibleFraction(timed ? _time / _duration : 1.0f, _soft);
    return;
  }
  if (label) label->SetVisibleFraction(1.0f, _soft);
  Stop();
  // The target's slot may hold the last reference: leaving is the very last step.
  if (_detach_when_done) Detach();
}

}  // namespace zant
