// The bonus settings of the game: the flights of bonus chips and of a bonus the player
// lets go, the selection's cursor speed and sound, and one prototype of each bonus kind,
// which the field clones whenever the player takes a bonus. Read once from bonuses.xml.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/vec2.h"
#include "scenes/game/depots/trail_desc.h"
#include "xml/CXmlNode.h"

class ABonus;
class IBonus;
class IBonusDataSource;

// The settings of one flight.
struct BonusFlightDesc {
  float cell_delay = 0.0f;                   // seconds added per bonus chip broken in one resolution
  zant::CXmlNode movement;                   // the path effect, built when a flight starts
  zant::core::vec2 mid_point_k{3.0f, 5.0f};  // divisors placing the curve's middle point
  std::string emitter;
  zant::core::vec2 fly_emitter_offset;
  std::string finish_emitter;
  zant::core::vec2 finish_emitter_offset;
  TrailDesc trail;
};

// The file the depot reads, as its warnings name it.
extern const char* const kBonusesFile;

constexpr int kBonusKinds = 10;
constexpr int kFirstBonusValue = 10;  // a kind's value is this plus its index

// The kinds' elements in index order.
extern const char* const kBonusElements[kBonusKinds];
// The game values that show each kind's charge, in index order; the last chance has none
// (null). The chariot's, the phoenix's and the twist's keep their older names.
extern const char* const kBonusGameValues[kBonusKinds];

// Makes a kind's prototype from its element and value; an empty row leaves the slot empty.
using BonusConstructor = std::shared_ptr<ABonus> (*)(const zant::CXmlNode& element, int value);
// The constructors in index order. The kinds fill their own rows; a test may put a kind of
// its own into a row for the depot's lifetime.
std::array<BonusConstructor, kBonusKinds>& BonusConstructors();

class CBonusDepot {
public:
  // The root element Bonuses.
  explicit CBonusDepot(const zant::CXmlNode& root);
  ~CBonusDepot();

  // A clone of the prototype at index bound to data_source; empty for an index outside
  // 0 to 9 or an empty slot.
  std::shared_ptr<IBonus> CreateBonus(int index, IBonusDataSource* data_source) const;
  // The prototype's landing offset; the zero point without one.
  zant::core::vec2 GetBonusDestOffset(int index) const;

  const BonusFlightDesc& GetChipFlight() const { return _chip_flight; }
  const BonusFlightDesc& GetUnselectFlight() const { return _unselect_flight; }
  float GetCursorSpeed() const { return _cursor_speed; }
  const std::string& GetUnselectSound() const { return _unselect_sound; }

private:
  void Load(const zant::CXmlNode& root);

  BonusFlightDesc _chip_flight;
  float _cursor_speed = 90.0f;  // pixels per second
  std::string _unselect_sound;
  BonusFlightDesc _unselect_flight;
  // Ten kinds and an eleventh slot that stays empty.
  std::vector<std::shared_ptr<IBonus>> _prototypes;
};
