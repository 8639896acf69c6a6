/*
 * Plays a chip's landing as four phases on one clock: wait, squash, rise and fall. Apply adds the
 * frame time to the clock, finds the phase by comparing it with the running sums of the phase
 * lengths, and writes the matching offsets into the effect state. The lengths come from settings
 * shared by all bounces and are read anew in each Apply, whereas the delay is fixed when the
 * bounce is built. LoadBounceSettings should therefore run before the first bounce is made.
 */
#include "scenes/game/gamefield/bounce_effect.h"

#include <cmath>

#include "effects/effect_steps.h"
#include "kernel/SafeLog.h"
#include "objects/EffectState.h"
#include "xml/CXmlNode.h"

CBounceEffect::Settings CBounceEffect::s_settings;

namespace {

// A time or height below 0 would run the phases backwards or end the bounce early.
void ReadBounceKey(const zant::CXmlNode& element, const char* name, float& value) {
  const float read = element.GetAttributeFloat(name, value);
  if (std::isfinite(read) && read >= 0.0f) {
    value = read;
    return;
  }
  zant::log::Warning("BounceEffect: %s must be a number of 0 or more; the default %g stays.", name,
                     static_cast<double>(value));
}

}  // namespace

CBounceEffect::CBounceEffect(int row, int bottom_row) {
  // The bottom row is the lowest that landed; a row below it does not wait.
  const int rows_up = bottom_row > row ? bottom_row - row : 0;
  // With the default row_delay of 0.1, row 5 over a bottom row of 8 waits 0.3 seconds.
  _delay = static_cast<float>(rows_up) * s_settings.row_delay;
}

void CBounceEffect::LoadBounceSettings(const zant::CXmlNode& element) {
  // The reset comes first so that a key missing from this element does not keep the value of an
  // earlier load.
  s_settings = Settings();
  if (!element.IsValid()) return;
  ReadBounceKey(element, "height", s_settings.height);
  ReadBounceKey(element, "time", s_settings.time);
  ReadBounceKey(element, "row_delay", s_settings.row_delay);
  ReadBounceKey(element, "flattening_time", s_settings.flattening_time);
  // Signed: below 0 squashes, above 0 stretches.
  const float scale = element.GetAttributeFloat("flattening_scale", s_settings.flattening_scale);
  if (std::isfinite(scale)) {
    s_settings.flattening_scale = scale;
  } else {
    zant::log::Warning("BounceEffect: flattening_scale is not a number; the default %g stays.",
                       static_cast<double>(s_settings.flattening_scale));
  }
}

float CBounceEffect::TotalTime(float delay) { return delay + s_settings.flattening_time + 2.0f * s_settings.time; }

void CBounceEffect::OnAttached() { Play(); }

// Only the clock moves; the picture follows in the next Apply. After seek_end that Apply finds the
// whole time used up and goes straight to the closing branch.
void CBounceEffect::Seek(int mode, float time) {
  switch (mode) {
    case seek_start:
      _elapsed = 0.0f;
      break;
    case seek_forward:
      _elapsed += time;
      break;
    case seek_end:
      _elapsed = TotalTime(_delay);
      break;
    default:
      break;
  }
}

// The copy keeps the delay but starts its clock at 0, however far this bounce has come.
std::shared_ptr<zant::AEffect> CBounceEffect::Clone() const {
  return std::shared_ptr<CBounceEffect>(new CBounceEffect(_delay));
}

void CBounceEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  const Settings& s = s_settings;
  _elapsed += dt;
  const float e = _elapsed;
  const float d = _delay;
  const float f = s.flattening_time;
  const float t = s.time;
  // Each length is added to the bound in turn, so a phase of length 0 is never entered and its
  // division by f or t never happens.
  if (e <= d) return;
  if (e <= d + f) {
    // With the defaults and no delay, 0.75 seconds is half of the squash and gives a zoom of -0.4.
    state->zoom_delta.y = (e - d) / f * s.flattening_scale;
    state->change_flags |= zant::EffectState::changed_zoom;
    return;
  }
  if (e <= d + f + t) {
    // At 1.75 seconds u is 0.5: the chip is 5 pixels up and the squash has eased to -0.4.
    const float u = (e - d - f) / t;
    state->position_delta.y = -u * s.height;
    state->zoom_delta.y = (1.0f - u) * s.flattening_scale;
    state->change_flags |= zant::EffectState::changed_position | zant::EffectState::changed_zoom;
    return;
  }
  if (e < d + f + 2.0f * t) {
    // At 2.25 seconds half of the fall is done: -10 + 0.5 * 10 leaves the chip 5 pixels up.
    state->position_delta.y = -s.height + (e - d - t - f) / t * s.height;
    state->change_flags |= zant::EffectState::changed_position;
    return;
  }
  // The clock goes back to 0 before End, so a replay of the same effect starts with its delay.
  _elapsed = 0.0f;
  state->position_delta = zant::core::vec2(0.0f, 0.0f);
  state->zoom_delta = zant::core::vec2(0.0f, 0.0f);
  state->change_flags |= zant::EffectState::changed_position | zant::EffectState::changed_zoom;
  // The chip's slot may hold the last reference: nothing of this effect is touched after.
  effect_steps::End(*this, true);
}
