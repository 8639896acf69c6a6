/*
 * Colours a sprite over time from key frames. Load splits the keys into four curves, one for each
 * channel; Apply moves the clock in the current direction, handles the ends of the run, then
 * samples the curves and sets the sprite's colour directly, leaving the effect state untouched.
 * The animation flags decide where the clock starts, whether it turns round and whether it
 * repeats.
 */
#include "effects/CSpriteColorEffect.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/effect_steps.h"
#include "kernel/SafeLog.h"
#include "objects/AnimationFlags.h"
#include "xml/CXmlNode.h"

CSpriteColorEffect::CSpriteColorEffect(const zant::CXmlNode& node, zant::IEffectTarget* target)
    : ASpriteEffect(target) {
  Load(node);
}

void CSpriteColorEffect::Load(const zant::CXmlNode& node) {
  if (!node.IsValid()) return;
  const std::string name = node.GetName();
  const float duration = node.GetAttributeFloat("duration", 1.0f);
  if (std::isfinite(duration)) {
    _duration = duration;
  } else {
    zant::log::Warning("Colour effect %s: duration is not a finite number; it counts as 1 second.", name.c_str());
  }
  _flags = zant::ParseAnimationFlags(node.GetAttribute("ani_mode"));
  const zant::core::curve_method method =
      node.GetAttributeBool("linear", false) ? zant::core::LinearMethod : zant::core::SplineMethod;

  std::vector<float> keys;
  std::vector<float> channels[4];
  zant::CXmlNode key = node.GetChild("Color");
  // A key is skipped before anything is stored, so the key times and the four channel lists keep
  // the same length. The times are on the scale of the elapsed fraction that Apply samples with,
  // not in seconds.
  for (bool more = key.IsValid(); more; more = key.MoveToNextSibling("Color")) {
    const float t = key.GetAttributeFloat("t", 0.0f);
    if (!std::isfinite(t)) {
      zant::log::Warning("Colour effect %s: a Color key without a finite t is left out.", name.c_str());
      continue;
    }
    std::string text;
    uint32_t argb = 0;
    // A color attribute takes precedence over the separate channels. Without it, a missing channel
    // counts as 0, so a key that omits a is fully transparent; the masks keep a value above FF
    // from spilling into its neighbour.
    if (key.QueryAttribute("color", text)) {
      argb = key.GetAttributeHex("color", 0);
    } else {
      argb = (key.GetAttributeHex("a", 0) & 0xFFu) << 24 | (key.GetAttributeHex("r", 0) & 0xFFu) << 16 |
             (key.GetAttributeHex("g", 0) & 0xFFu) << 8 | (key.GetAttributeHex("b", 0) & 0xFFu);
    }
    keys.push_back(t);
    // Shifts of 24, 16, 8 and 0 give alpha, red, green and blue: 80FF4000 becomes 128, 255, 64 and
    // 0.
    for (int c = 0; c < 4; ++c) channels[c].push_back(static_cast<float>((argb >> (24 - 8 * c)) & 0xFFu));
  }
  _alpha.Build(keys, channels[0], method);
  _red.Build(keys, channels[1], method);
  _green.Build(keys, channels[2], method);
  _blue.Build(keys, channels[3], method);
}

void CSpriteColorEffect::OnAttached() {
  if (_flags & zant::animation::AUTOSTART) Play();
}

void CSpriteColorEffect::Seek(int mode, float time) {
  const bool backward = (_flags & zant::animation::BACKWARD) != 0;
  switch (mode) {
    case seek_start:
      _time = backward ? _duration : 0.0f;
      break;
    case seek_forward:
      _time += static_cast<float>(_direction) * time;
      break;
    case seek_end:
      _time = backward ? 0.0f : _duration;
      if (_flags & zant::animation::PINGPONG) _direction = -_direction;
      break;
    default:
      break;
  }
}

std::shared_ptr<zant::AEffect> CSpriteColorEffect::Clone() const { return std::make_shared<CSpriteColorEffect>(*this); }

void CSpriteColorEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* /*state*/) {
  const bool backward = (_flags & zant::animation::BACKWARD) != 0;
  const bool pingpong = (_flags & zant::animation::PINGPONG) != 0;
  _time += static_cast<float>(_direction) * dt;
  bool finished = false;
  // A step of zero length only shows the colour; otherwise a clock resting on an end would count
  // as having arrived there.
  if (dt > 0.0f) {
    if (_direction > 0) {
      if (_time >= _duration) {
        if (pingpong) {
          _direction = -1;
          // The overshoot is dropped at a turn: with a duration of 1, a clock at 1.05 goes back to
          // 1 and heads down from there.
          _time = _duration;
        } else {
          _time = 0.0f;
        }
        // A ping-pong run is complete at one end only: at the top when backward, at 0 otherwise.
        // The other end is just the turning point.
        finished = !pingpong || backward;
      }
    } else if (_time <= 0.0f) {
      if (pingpong) {
        _direction = 1;
        _time = 0.0f;
      } else {
        _time = _duration;
      }
      finished = !pingpong || !backward;
    }
  }
  if (finished) {
    // A looping effect that was asked to finish still runs to the end of its cycle before it
    // stops. The step that completes a cycle sets no colour, so the sprite keeps the previous one.
    if (!(_flags & zant::animation::LOOP) || IsFinished()) Stop();
    return;
  }
  zant::CSprite* sprite = GetTypedTarget();
  if (!sprite) return;
  const float x = effect_steps::Fraction(_time, _duration);
  // A spline can run past its keys, so each channel is limited before the cast; converting a
  // negative float to an unsigned integer is undefined.
  const uint32_t a = static_cast<uint32_t>(effect_steps::ClampChannel(_alpha.GetValue(x)));
  const uint32_t r = static_cast<uint32_t>(effect_steps::ClampChannel(_red.GetValue(x)));
  const uint32_t g = static_cast<uint32_t>(effect_steps::ClampChannel(_green.GetValue(x)));
  const uint32_t b = static_cast<uint32_t>(effect_steps::ClampChannel(_blue.GetValue(x)));
  sprite->SetColor(a << 24 | r << 16 | g << 8 | b);
}
