// The landing bounce of a chip: it squashes, springs up and drops back into its cell.
// Rows above the landing's bottom row start a little later, so a landing ripples up the
// field. It writes vertical position and zoom deltas only, and clears both at its end,
// where it stops and leaves the chip.
#pragma once

#include <memory>

#include "objects/AEffect.h"

namespace zant {
class CXmlNode;
}

class CBounceEffect : public zant::AEffect {
public:
  // Shared by every bounce; read with the field settings.
  struct Settings {
    float height = 10.0f;            // pixels
    float time = 0.5f;               // seconds of the rise, and again of the fall
    float row_delay = 0.1f;          // seconds per row above the bottom row
    float flattening_time = 1.5f;    // seconds of the squash before the rise
    float flattening_scale = -0.8f;  // signed vertical zoom at the deepest squash
  };

  // Rows count down the field; a row above bottom_row waits (bottom_row - row) row delays.
  CBounceEffect(int row, int bottom_row);

  void Seek(int mode, float time) override;
  std::shared_ptr<zant::AEffect> Clone() const override;

  // Back to the defaults, then the keys the element has. A missing element gives the
  // defaults; a negative or non-finite value is reported and keeps its default.
  static void LoadBounceSettings(const zant::CXmlNode& element);
  static const Settings& GetSettings() { return s_settings; }
  // The delay, squash, rise and fall together.
  static float TotalTime(float delay);

  float GetDelay() const { return _delay; }
  float GetElapsed() const { return _elapsed; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  explicit CBounceEffect(float delay) : _delay(delay) {}

  float _elapsed = 0.0f;
  float _delay = 0.0f;

  static Settings s_settings;
};
