/*
 * Sends three emitters along bent paths from one target position of the data source to three
 * others, and sets a timed multiplier there once none of their effects is still playing. The state
 * goes from FLYING to GIVEN, in which the emitters only burn out, and back to IDLE in Finish.
 * Update and Finish can both give the multiplier, and the state makes sure that a run gives it
 * once.
 */
#include "scenes/game/depots/game_data_bonuses_impl/magnifier_bonus.h"

#include <string>
#include <vector>

#include "core/math.h"
#include "objects/AEmitter.h"
#include "objects/CTransformEffect.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_settings.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace {

// Added to kFirstBonusValue, this selects the target position from which the flights start.
constexpr int kMagnifierIndex = 9;

// Per flight: the first bend early on one side of the straight line, the second late on
// the other.
struct MagnifierBends {
  // Fractions run along the straight line, 0 at its start and 1 at its end. Offsets are distances
  // from that line along the unit normal Activate computes; a negative one lies on the other side.
  float first_fraction;
  float first_offset;
  float second_fraction;
  float second_offset;
};
constexpr MagnifierBends kMagnifierBends[CMagnifierBonus::kFlights] = {
    {0.35f, 80.0f, 0.7f, -30.0f}, {0.3f, 80.0f, 0.7f, -30.0f}, {0.3f, 80.0f, 0.7f, -30.0f}};

}  // namespace

CMagnifierBonus::CMagnifierBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value),
      _resource_multiplier(element.GetAttributeInt("resource_multiplier", 2)),
      _bonus_time(element.GetAttributeInt("bonus_time", 10)) {
  for (int i = 0; i < kFlights; ++i) {
    // The elements are numbered from 1, so flight 0 reads ResourceFlight1.
    const zant::CXmlNode node = element.GetChild("ResourceFlight" + std::to_string(i + 1));
    Flight& flight = _flights[static_cast<size_t>(i)];
    flight.start_offset = node.GetAttributeVec2("start_offset", zant::core::vec2());
    flight.end_offset = node.GetAttributeVec2("end_offset", zant::core::vec2());
    flight.emitter = node.GetAttribute("emitter");
    flight.effect = std::make_shared<const zant::CTransformEffect>(node, nullptr);
    flight.duration = ReadBonusFloat(node, "duration", 1.0f);
  }
}

CMagnifierBonus::CMagnifierBonus(const CMagnifierBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source),
      _resource_multiplier(prototype._resource_multiplier),
      _bonus_time(prototype._bonus_time),
      _flights(prototype._flights) {}

CMagnifierBonus::~CMagnifierBonus() = default;

bool CMagnifierBonus::Activate(int /*cell*/) {
  for (int i = 0; i < kFlights; ++i) {
    const Flight& flight = _flights[static_cast<size_t>(i)];
    const MagnifierBends& bends = kMagnifierBends[i];
    std::shared_ptr<zant::AEmitter>& emitter = _emitters[static_cast<size_t>(i)];
    const zant::core::vec2 start =
        _data_source->GetTargetPosition(kFirstBonusValue + kMagnifierIndex) + flight.start_offset;
    // Flights 0, 1 and 2 end at targets 1, 2 and 3.
    const zant::core::vec2 end = _data_source->GetTargetPosition(i + 1) + flight.end_offset;
    emitter.reset();
    if (zant::engine::particles.Get())
      emitter = zant::engine::particles->CreateEmitter(flight.emitter.c_str(), start.x, start.y, true);
    const zant::core::vec2 d = end - start;
    // The line turned by a right angle; normalized, so that the offsets keep their size whatever
    // the length of the flight. For flight 0 from (0, 0) to (100, 0) the normal is (0, -1), which
    // puts the bends at (35, -80) and (70, 30).
    zant::core::vec2 n(d.y, -d.x);
    zant::core::Normalize(n);
    std::array<zant::core::vec2, 4>& path = _paths[static_cast<size_t>(i)];
    path[0] = start;
    path[1] = zant::core::vec2(start.x + bends.first_fraction * d.x + bends.first_offset * n.x,
                               start.y + bends.first_fraction * d.y + bends.first_offset * n.y);
    path[2] = zant::core::vec2(start.x + bends.second_fraction * d.x + bends.second_offset * n.x,
                               start.y + bends.second_fraction * d.y + bends.second_offset * n.y);
    path[3] = end;
    // The path is stored already, so GetPath works without an emitter. Update treats such a flight
    // as landed.
    if (!emitter) continue;
    // Path and duration differ from run to run, so they are set on a copy; the effect read from
    // the settings is shared between clones and must stay unchanged.
    auto effect = std::make_shared<zant::CTransformEffect>(*flight.effect);
    effect->SetPath(zant::CTransformEffect::mode_absolute, {path.begin(), path.end()}, false);
    effect->SetDuration(flight.duration);
    emitter->AddEffect(effect);
    // Starts every effect the emitter holds, not just the one added above. The landing test in
    // Update counts them all, so another effect that plays longer delays the multiplier.
    for (unsigned k = 0; k < emitter->GetEffectCount(); ++k) emitter->PlayEffect(static_cast<int>(k));
  }
  _state = FLYING;
  return true;
}

void CMagnifierBonus::GiveMultiplier() {
  _data_source->SetMultiplierForTime(_resource_multiplier, static_cast<float>(_bonus_time));
}

void CMagnifierBonus::Update(float seconds) {
  if (!IsActive()) return;
  for (const std::shared_ptr<zant::AEmitter>& emitter : _emitters)
    if (emitter) emitter->Update(seconds);
  if (_state == FLYING) {
    // One flight still playing is enough to wait, so the slowest decides. With no emitters at all
    // the multiplier is given in the first update and the bonus ends in the second.
    for (const std::shared_ptr<zant::AEmitter>& emitter : _emitters)
      if (emitter && emitter->GetPlayingEffectCount() > 0) return;
    GiveMultiplier();
    _state = GIVEN;
  } else if (_state == GIVEN) {
    for (const std::shared_ptr<zant::AEmitter>& emitter : _emitters)
      if (emitter && emitter->IsEmitting()) return;
    // The multiplier is given already: Finish only ends the bonus now.
    Finish();
  }
}

void CMagnifierBonus::Finish() {
  // Needed for more than speed: after a run the state is IDLE, which is below GIVEN, so a second
  // Finish without this test would give the multiplier again.
  if (!IsActive()) return;
  for (std::shared_ptr<zant::AEmitter>& emitter : _emitters) emitter.reset();
  if (_state < GIVEN) GiveMultiplier();
  _state = IDLE;
  ABonus::Finish();
}

void CMagnifierBonus::Render(int layer) {
  if (layer != _render_layer || _state == IDLE) return;
  for (const std::shared_ptr<zant::AEmitter>& emitter : _emitters)
    if (emitter) emitter->Render();
}

std::shared_ptr<IBonus> CMagnifierBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CMagnifierBonus>(*this, data_source);
}
