#include "effects/effect_steps.h"

#include <cmath>

#include "objects/AEffect.h"

namespace effect_steps {

bool RunDelay(float& delay, float dt) {
  if (delay == 0.0f) return true;
  delay -= dt;
  if (delay > 0.0f) return false;
  delay = 0.0f;
  return true;
}

float Fraction(float time, float duration) {
  if (!(duration > 0.0f) || !std::isfinite(duration)) return 1.0f;
  return time / duration;
}

void End(zant::AEffect& effect, bool remove_at_end) {
  effect.Stop();
  if (remove_at_end) effect.Detach();
}

int ClampChannel(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<int>(value);
}

}  // namespace effect_steps
