/*
 * Runs the ice through a small stage machine. Activate plots a curved path from the bonus's target
 * to the time display and sets the emitter moving; Update then waits for the landing, freezes the
 * time, starts the fade and ends the bonus. Without an emitter the same stages still pass, so the
 * time freezes even when no ice can be shown.
 */
#include "scenes/game/depots/game_data_bonuses_impl/time_bonus.h"

#include <vector>

#include "core/random.h"
#include "effects/CTransparencyEffect.h"
#include "objects/AEmitter.h"
#include "objects/CTransformEffect.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_settings.h"
#include "systems/IMedia.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace {
constexpr int kTimeBonusIndex = 3;
}

CTimeBonus::CTimeBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value),
      _freeze_time(ReadBonusFloat(element, "freeze_time", 0.0f)),
      _freeze_delay_ms(ReadBonusMs(element, "freeze_delay", 0.0f)),
      _freeze_sound(element.GetAttribute("freeze_sound")) {
  const zant::CXmlNode flight = element.GetChild("Flight");
  _flight.start_offset = flight.GetAttributeVec2("start_offset", zant::core::vec2());
  _flight.end_offset = flight.GetAttributeVec2("end_offset", zant::core::vec2());
  _flight.emitter = flight.GetAttribute("emitter");
  _flight.effect = std::make_shared<const zant::CTransformEffect>(flight, nullptr);
  _flight.at_end_ms = ReadBonusMs(flight, "at_end_duration", 0.0f);
  _flight.disappear_duration = ReadBonusFloat(flight, "disappear_duration", 0.0f);
}

CTimeBonus::CTimeBonus(const CTimeBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source),
      _freeze_time(prototype._freeze_time),
      _freeze_delay_ms(prototype._freeze_delay_ms),
      _freeze_sound(prototype._freeze_sound),
      _flight(prototype._flight) {}

CTimeBonus::~CTimeBonus() = default;

bool CTimeBonus::Activate(int /*cell*/) {
  const zant::core::vec2 start =
      _data_source->GetTargetPosition(kFirstBonusValue + kTimeBonusIndex) + _flight.start_offset;
  const zant::core::vec2 end = _data_source->GetTimeTargetPosition() + _flight.end_offset;
  const zant::core::vec2 d = end - start;
  const float r = zant::core::RandomFloat(1.3f, 1.5f);
  // The bend lies at 80% of the way across and 130 to 150% of the way in y, so the path passes the
  // end's height and comes back. From (0, 0) to (100, 200) with r 1.4 it is (80, 280).
  _middle_point = zant::core::vec2(start.x + d.x * 8.0f / 10.0f, start.y + d.y * r);

  _emitter.reset();
  if (zant::engine::particles.Get())
    _emitter = zant::engine::particles->CreateEmitter(_flight.emitter.c_str(), start.x, start.y, true);
  if (_emitter) {
    // The points differ for each flight, so they go into a copy and not into the effect the clones
    // share.
    auto path = std::make_shared<zant::CTransformEffect>(*_flight.effect);
    path->SetPath(zant::CTransformEffect::mode_absolute, {start, _middle_point, end}, false);
    _emitter->AddEffect(path);
    for (unsigned i = 0; i < _emitter->GetEffectCount(); ++i) _emitter->PlayEffect(static_cast<int>(i));
  }
  _freeze_timer.Stop();
  _fade_timer.Stop();
  _stage = STAGE_FLYING;
  return true;
}

bool CTimeBonus::FlightEnded() const { return !_emitter || _emitter->GetPlayingEffectCount() == 0; }

void CTimeBonus::Update(float seconds) {
  if (!IsActive()) return;
  if (_emitter) _emitter->Update(seconds);
  // One stage a frame: each step is seen in its own update.
  switch (_stage) {
    case STAGE_FLYING:
      if (FlightEnded()) {
        // Both waits count from the landing. With a freeze delay of 500 and at_end_ms 2000, the
        // fade starts 2000 ms after landing, not 2500. If at_end_ms is the shorter one, the fade
        // still waits for the freeze, since its stage comes later. Negative times count as 0
        // before the unsigned cast.
        _freeze_timer.Restart(static_cast<uint32_t>(_freeze_delay_ms > 0 ? _freeze_delay_ms : 0));
        _fade_timer.Restart(static_cast<uint32_t>(_flight.at_end_ms > 0 ? _flight.at_end_ms : 0));
        _stage = STAGE_WAIT_FREEZE;
      }
      break;
    case STAGE_WAIT_FREEZE:
      if (_freeze_timer.IsExpired()) {
        _data_source->FreezeTime(_freeze_time);
        if (!_freeze_sound.empty() && zant::engine::media.Get()) zant::engine::media->PlaySound(_freeze_sound);
        _stage = STAGE_WAIT_FADE;
      }
      break;
    case STAGE_WAIT_FADE:
      if (_fade_timer.IsExpired()) {
        if (_emitter) {
          CTransparencyEffect::Params fade;
          fade.duration = _flight.disappear_duration;
          fade.from = 0.0f;
          fade.to = 1.0f;
          _emitter->AddEffect(std::make_shared<CTransparencyEffect>(fade));
        }
        _fade_timer.Stop();
        _stage = STAGE_FADING;
      }
      break;
    default:
      // The fade runs on the emitter's own effects, so the stage lasts until none is playing; with
      // no emitter it ends at once.
      if (_emitter && _emitter->GetPlayingEffectCount() > 0) break;
      _emitter.reset();
      // Finish itself does nothing: the ice ends here only.
      ABonus::Finish();
      break;
  }
}

void CTimeBonus::Render(int layer) {
  if (layer == _render_layer && _emitter) _emitter->Render();
}

std::shared_ptr<IBonus> CTimeBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CTimeBonus>(*this, data_source);
}
