// The magnifier: three emitters fly from its button to the three resource counters; when
// all have landed the field multiplies the resources won in matches for a while. Applied at
// once; not busy. Ending it early still gives the multiplier.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/vec2.h"
#include "scenes/game/depots/bonus_base.h"

namespace zant {
class AEmitter;
class CTransformEffect;
}  // namespace zant

class CMagnifierBonus : public ABonus {
public:
  enum State { IDLE = 0, FLYING = 1, GIVEN = 2 };

  // One flight, read from its ResourceFlightN element.
  struct Flight {
    zant::core::vec2 start_offset;
    zant::core::vec2 end_offset;
    std::string emitter;
    // Built from the element; shared between clones, cloned before each use.
    std::shared_ptr<const zant::CTransformEffect> effect;
    float duration = 1.0f;  // seconds
  };
  static constexpr int kFlights = 3;

  CMagnifierBonus(const zant::CXmlNode& element, int value);
  CMagnifierBonus(const CMagnifierBonus& prototype, IBonusDataSource* data_source);
  ~CMagnifierBonus() override;

  bool CanApplyAt(int /*cell*/) override { return true; }
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int layer) override;
  // Gives the multiplier when the flights have not landed yet, then ends.
  void Finish() override;
  void Cancel() override { Finish(); }
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

  int GetState() const { return _state; }
  int GetResourceMultiplier() const { return _resource_multiplier; }
  int GetBonusTime() const { return _bonus_time; }
  // The flight's path as its last start laid it: start, two bends, end.
  const std::array<zant::core::vec2, 4>& GetPath(int flight) const { return _paths[static_cast<size_t>(flight)]; }

private:
  void GiveMultiplier();

  int _resource_multiplier = 2;
  int _bonus_time = 10;  // seconds
  std::array<Flight, kFlights> _flights;
  int _state = IDLE;
  std::array<std::shared_ptr<zant::AEmitter>, kFlights> _emitters;
  std::array<std::array<zant::core::vec2, 4>, kFlights> _paths;
};
