/*
 * Reads the common bonus settings and builds one prototype per bonus kind, from which playable
 * bonuses are cloned. A kind's index ties everything together: it selects the XML element, the
 * game value, the constructor row and the prototype slot, so those tables must keep the same
 * order. Construction runs Load, which calls each filled constructor row with its element. Later
 * reads check the index and the slot before touching a prototype.
 */
#include "scenes/game/depots/game_data_bonuses.h"

#include "scenes/game/depots/bonus_base.h"
#include "scenes/game/depots/game_data_bonuses_impl/bomb_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/chariot_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/hammer_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/last_chance_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/lightning_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/magnifier_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/phoenix_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/star_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/time_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/twist_bonus.h"
#include "xml/CXmlNode.h"

const char* const kBonusesFile = "Settings/Scenes/Game/bonuses.xml";

const char* const kBonusElements[kBonusKinds] = {"Hammer",  "Bomb",  "Chariot", "Time",       "Lightning",
                                                 "Phoenix", "Twist", "Star",    "LastChance", "Magnifier"};

const char* const kBonusGameValues[kBonusKinds] = {
    "GV_BNS_HAMMER",    "GV_BNS_BOMB",  "GV_BNS_FIREBALL", "GV_BNS_TIME", "GV_BNS_LIGHTNING",
    "GV_BNS_SUPERBOMB", "GV_BNS_MIXER", "GV_BNS_STAR",     nullptr,       "GV_BNS_MAGNIFIER"};

namespace {

// Each instantiation has the same signature, which lets kinds of different classes share one table
// of function pointers. Kind needs a constructor taking the element and the value.
template <class Kind>
std::shared_ptr<ABonus> MakeBonusPrototype(const zant::CXmlNode& element, int value) {
  return std::make_shared<Kind>(element, value);
}

}  // namespace

// The table is built on the first call and returned by reference, so a changed row stays changed
// for later callers. Load reads the rows, so a replacement must be in place before the depot is
// constructed.
std::array<BonusConstructor, kBonusKinds>& BonusConstructors() {
  static std::array<BonusConstructor, kBonusKinds> rows = {
      &MakeBonusPrototype<CHammerBonus>,      // Hammer
      &MakeBonusPrototype<CBombBonus>,        // Bomb
      &MakeBonusPrototype<CChariotBonus>,     // Chariot
      &MakeBonusPrototype<CTimeBonus>,        // Time
      &MakeBonusPrototype<CLightningBonus>,   // Lightning
      &MakeBonusPrototype<CPhoenixBonus>,     // Phoenix
      &MakeBonusPrototype<CTwistBonus>,       // Twist
      &MakeBonusPrototype<CStarBonus>,        // Star
      &MakeBonusPrototype<CLastChanceBonus>,  // LastChance
      &MakeBonusPrototype<CMagnifierBonus>,   // Magnifier
  };
  return rows;
}

namespace {

// One slot more than there are kinds; the loop in Load stops before the last one, which stays
// null.
constexpr size_t kBonusSlots = kBonusKinds + 1;

void ReadBonusTrail(const zant::CXmlNode& tail, TrailDesc& out) {
  const zant::CXmlNode transparency = tail.GetChild("Transparency");
  const zant::CXmlNode scale = tail.GetChild("Scale");
  out.transparency_start = transparency.GetAttributeFloat("start", 0.0f);
  out.transparency_end = transparency.GetAttributeFloat("end", 1.0f);
  out.scale_start = scale.GetAttributeFloat("start", 0.0f);
  out.scale_end = scale.GetAttributeFloat("end", 0.0f);
  out.duration = tail.GetAttributeFloat("duration", 0.0f);
  out.step_length = tail.GetAttributeFloat("step_length", 0.0f);
}

// Field by field; Movement stays an element until a flight starts.
void ReadBonusFlight(const zant::CXmlNode& node, BonusFlightDesc& out) {
  out.cell_delay = node.GetAttributeFloat("cell_delay", 0.0f);
  out.movement = node.GetChild("Movement");
  out.mid_point_k = node.GetAttributeVec2("mid_point_k", zant::core::vec2(3.0f, 5.0f));
  out.emitter = node.GetAttribute("emitter");
  out.fly_emitter_offset = node.GetAttributeVec2("fly_emitter_offset", zant::core::vec2());
  out.finish_emitter = node.GetAttribute("finish_emitter");
  out.finish_emitter_offset = node.GetAttributeVec2("finish_emitter_offset", zant::core::vec2());
  ReadBonusTrail(node.GetChild("Tail"), out.trail);
}

}  // namespace

CBonusDepot::CBonusDepot(const zant::CXmlNode& root) { Load(root); }

CBonusDepot::~CBonusDepot() = default;

void CBonusDepot::Load(const zant::CXmlNode& root) {
  const zant::CXmlNode common = root.GetChild("Common");
  _unselect_sound = common.GetAttribute("bonus_unselect_sound");
  _cursor_speed = common.GetAttributeFloat("selected_bonus_to_cursor_speed", 90.0f);
  ReadBonusFlight(common.GetChild("BonusChipFlight"), _chip_flight);
  ReadBonusFlight(common.GetChild("BonusUnselectFlight"), _unselect_flight);

  // All slots start out null, so a kind whose constructor row is empty keeps a null slot, which
  // CreateBonus and GetBonusDestOffset both test for.
  _prototypes.assign(kBonusSlots, nullptr);
  const std::array<BonusConstructor, kBonusKinds>& rows = BonusConstructors();
  // The value passed on is the index plus kFirstBonusValue: Hammer at index 0 gets 10, Chariot at
  // 2 gets 12 and Magnifier at 9 gets 19.
  for (int index = 0; index < kBonusKinds; ++index)
    if (rows[index]) _prototypes[index] = rows[index](root.GetChild(kBonusElements[index]), kFirstBonusValue + index);
}

// Takes the index of a kind, not its value: values start at 10, so passing one by mistake is
// refused by the range check.
std::shared_ptr<IBonus> CBonusDepot::CreateBonus(int index, IBonusDataSource* data_source) const {
  // The panel's buttons give the index: anything outside the ten kinds asks for nothing.
  if (index < 0 || index >= kBonusKinds || !_prototypes[index]) return nullptr;
  // The downcast holds because the slots are filled only by constructor rows, and those return
  // pointers to ABonus.
  return static_cast<const ABonus&>(*_prototypes[index]).Clone(data_source);
}

zant::core::vec2 CBonusDepot::GetBonusDestOffset(int index) const {
  if (index < 0 || index >= kBonusKinds || !_prototypes[index]) return zant::core::vec2();
  return _prototypes[index]->GetDestOffset();
}
