/*
 * Ends a timed effect, and cuts float channel values to whole numbers, for the effects sharing
 * these steps.
 */
#include "effects/effect_steps.h"

#include "objects/AEffect.h"

namespace effect_steps {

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
