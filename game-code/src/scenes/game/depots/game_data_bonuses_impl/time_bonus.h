// The time bonus: an ice emitter flies from the bonus's button to the time display; shortly
// after it lands the level time freezes, the ice stays a while and fades. Applied at once;
// it runs to its end even when the field closes.
#pragma once

#include <memory>
#include <string>

#include "core/timer.h"
#include "core/vec2.h"
#include "scenes/game/depots/bonus_base.h"

namespace zant {
class AEmitter;
class CTransformEffect;
}  // namespace zant

class CTimeBonus : public ABonus {
public:
  // The ice's flight, read from the Flight element.
  struct Flight {
    zant::core::vec2 start_offset;
    zant::core::vec2 end_offset;
    std::string emitter;
    // Built from the Flight element; shared between clones, cloned before each use.
    std::shared_ptr<const zant::CTransformEffect> effect;
    int at_end_ms = 0;
    float disappear_duration = 0.0f;  // seconds
  };

  enum Stage { STAGE_FLYING = 0, STAGE_WAIT_FREEZE = 1, STAGE_WAIT_FADE = 2, STAGE_FADING = 3 };

  CTimeBonus(const zant::CXmlNode& element, int value);
  CTimeBonus(const CTimeBonus& prototype, IBonusDataSource* data_source);
  ~CTimeBonus() override;

  bool CanApplyAt(int /*cell*/) override { return true; }
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int layer) override;
  // The ice runs on: only the field's reset drops it.
  void Finish() override {}
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

  int GetStage() const { return _stage; }
  const std::shared_ptr<zant::AEmitter>& GetEmitter() const { return _emitter; }
  // The middle point of the last flight's path.
  const zant::core::vec2& GetMiddlePoint() const { return _middle_point; }

private:
  // The ice has landed, or never flew: a missing emitter counts as landed.
  bool FlightEnded() const;

  float _freeze_time = 0.0f;  // seconds
  int _freeze_delay_ms = 0;
  std::string _freeze_sound;
  Flight _flight;
  int _stage = STAGE_FLYING;
  std::shared_ptr<zant::AEmitter> _emitter;
  zant::core::timer _freeze_timer;
  zant::core::timer _fade_timer;
  zant::core::vec2 _middle_point;
};
