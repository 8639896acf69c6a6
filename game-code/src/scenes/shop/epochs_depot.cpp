/*
 * Reads epochs, constructions and their prices from XML and answers questions about them for the
 * current player. Load fills the lists; the plain getters then look up by index or id, while the
 * current-epoch methods first fetch the user and sort the player's epoch index into a stage, which
 * picks the list and the rule. A lookup of a record that misses returns a shared empty one, so
 * callers get a reference they can read without a null check. The user is only read here.
 */
#include "scenes/shop/epochs_depot.h"

#include "scenes/game/depots/depot_providers.h"
#include "user/user.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

// Where the current player stands in the epoch list.
enum class EpochsStage { Regular, Final, Beyond };

const CUser* EpochsCurrentUser() { return GetUser(); }

// With 4 epochs, indices 0..3 are Regular, 4 is Final and 5 or more is Beyond. Only a Regular
// index may be used on the epoch list.
EpochsStage EpochsStageOf(const CUser& user, unsigned epoch_count) {
  // Compared as a signed number: a negative index from a damaged save is past every list.
  const long long e = user._i_epoch;
  if (e < 0 || e > static_cast<long long>(epoch_count)) return EpochsStage::Beyond;
  return e == static_cast<long long>(epoch_count) ? EpochsStage::Final : EpochsStage::Regular;
}

// Every play mode other than timeless pays the timed price.
const std::vector<PriceItem>& EpochsPriceFor(const CUser& user, const ConstructionData& construction) {
  return user.GetPlayMode() == PLAY_MODE_TIMELESS ? construction.timeless_price : construction.timed_price;
}

const ConstructionData& EpochsConstructionAt(const std::vector<ConstructionData>& list, unsigned index) {
  return index < list.size() ? list[index] : CEpochsDepot::EmptyConstruction();
}

const ConstructionData* EpochsFindIn(const std::vector<ConstructionData>& list, const std::string& id) {
  for (const ConstructionData& construction : list)
    if (construction.id == id) return &construction;
  return nullptr;
}

}  // namespace

CEpochsDepot::CEpochsDepot(const zant::CXmlNode& node) { Load(node); }

// One object, built on the first call and shared by the misses; it belongs to no depot, so a
// reload does not touch it.
const ConstructionData& CEpochsDepot::EmptyConstruction() {
  static const ConstructionData empty;
  return empty;
}

const EpochData& CEpochsDepot::EmptyEpoch() {
  static const EpochData empty;
  return empty;
}

// Replaces what was loaded before. References and pointers to the old epochs and constructions do
// not survive the call, so callers must fetch them again.
void CEpochsDepot::Load(const zant::CXmlNode& node) {
  _resource_strings.clear();
  const zant::CXmlNodeList strings = node.GetChild("ResourceStrings").GetNodes("ResourceString");
  _resource_strings.resize(strings.GetCount());
  for (unsigned k = 0; k < strings.GetCount(); ++k) {
    const zant::CXmlNode item = strings.GetNode(k);
    _resource_strings[k].alias = item.GetAttribute("alias");
    _resource_strings[k].color = item.GetAttributeHex("color", 0);
  }

  _epochs.clear();
  const zant::CXmlNodeList epochs = node.GetNodes("Epoch");
  _epochs.resize(epochs.GetCount());
  for (unsigned k = 0; k < epochs.GetCount(); ++k) {
    const zant::CXmlNode item = epochs.GetNode(k);
    EpochData& epoch = _epochs[k];
    epoch.title = item.GetAttribute("title");
    epoch.background = item.GetAttributeInt("background", -1);
    epoch.music = item.GetAttribute("music");
    LoadConstructionList(item, epoch.constructions);
  }

  LoadConstructionList(node.GetChild("FinalEpoch"), _final.constructions);
  LoadConstructionList(node.GetChild("TourneyEpoch"), _tourney.constructions);
  LoadConstructionList(node.GetChild("BlitzEpoch"), _blitz.constructions);
}

void CEpochsDepot::LoadConstructionList(const zant::CXmlNode& parent, std::vector<ConstructionData>& out) {
  out.clear();
  const zant::CXmlNodeList list = parent.GetNodes("Construction");
  out.resize(list.GetCount());
  for (unsigned k = 0; k < list.GetCount(); ++k) LoadConstruction(list.GetNode(k), out[k]);
}

void CEpochsDepot::LoadConstruction(const zant::CXmlNode& node, ConstructionData& out) {
  out.id = node.GetAttribute("id");
  out.background = node.GetAttributeInt("background", 0);
  out.music = node.GetAttribute("music");

  const zant::CXmlNode icon = node.GetChild("Icon");
  out.icon_no_plan = icon.GetAttribute("no_plan");
  // With only no_plan set to A, all three icons are A. Setting has_plan to B changes that one icon
  // alone, as bought falls back to no_plan and not to has_plan.
  out.icon_has_plan = icon.GetAttribute("has_plan", out.icon_no_plan);
  out.icon_bought = icon.GetAttribute("bought", out.icon_no_plan);

  out.plan_file = node.GetChild("PlanAccess").GetAttribute("file");

  const zant::CXmlNode timed = node.GetChild("Timed");
  out.timed_ball = timed.GetChild("Ball").GetAttributeInt("type", 0);
  LoadPrice(timed.GetChild("Price"), out.timed_price);

  const zant::CXmlNode timeless = node.GetChild("Timeless");
  out.timeless_ball = timeless.GetChild("Ball").GetAttributeInt("type", 0);
  LoadPrice(timeless.GetChild("Price"), out.timeless_price);
}

void CEpochsDepot::LoadPrice(const zant::CXmlNode& node, std::vector<PriceItem>& out) {
  // An absent Price element leaves the list empty.
  LoadResourceList(node, out);
}

const EpochData& CEpochsDepot::GetEpoch(unsigned index) const {
  return index < _epochs.size() ? _epochs[index] : EmptyEpoch();
}

const ConstructionData& CEpochsDepot::GetFinalConstruction(unsigned index) const {
  return EpochsConstructionAt(_final.constructions, index);
}

const ConstructionData& CEpochsDepot::GetTourneyConstruction(unsigned index) const {
  return EpochsConstructionAt(_tourney.constructions, index);
}

const ConstructionData& CEpochsDepot::GetBlitzConstruction(unsigned index) const {
  return EpochsConstructionAt(_blitz.constructions, index);
}

const ResourceStringData& CEpochsDepot::GetResourceString(unsigned index) const {
  static const ResourceStringData empty;
  return index < _resource_strings.size() ? _resource_strings[index] : empty;
}

const ConstructionData& CEpochsDepot::FindConstruction(const std::string& id) const {
  const ConstructionData* found = nullptr;
  FindFirst(id, found);
  return found ? *found : EmptyConstruction();
}

int CEpochsDepot::GetConstructionGroup(const std::string& id) const {
  const ConstructionData* found = nullptr;
  return FindFirst(id, found);
}

// Searches the epochs in order, then the final, tourney and blitz lists, and stops at the first
// match, so a repeated id resolves to the earliest. An id found nowhere gives the final group with
// found left null; only the pointer tells that apart from a real match in the final list.
int CEpochsDepot::FindFirst(const std::string& id, const ConstructionData*& found) const {
  found = nullptr;
  // An entry whose id is empty must not match an empty request.
  if (id.empty()) return CONSTRUCTION_GROUP_FINAL;
  for (const EpochData& epoch : _epochs)
    if ((found = EpochsFindIn(epoch.constructions, id))) return CONSTRUCTION_GROUP_EPOCH;
  if ((found = EpochsFindIn(_final.constructions, id))) return CONSTRUCTION_GROUP_FINAL;
  if ((found = EpochsFindIn(_tourney.constructions, id))) return CONSTRUCTION_GROUP_MODE;
  if ((found = EpochsFindIn(_blitz.constructions, id))) return CONSTRUCTION_GROUP_MODE;
  return CONSTRUCTION_GROUP_FINAL;
}

// The stage test must come before the index into _epochs: at Final the player's index equals the
// epoch count, one past the last entry.
unsigned CEpochsDepot::GetCurEpochConstructionCount() const {
  const CUser* user = EpochsCurrentUser();
  if (!user) return 0;
  switch (EpochsStageOf(*user, GetEpochCount())) {
    case EpochsStage::Regular:
      return static_cast<unsigned>(_epochs[static_cast<size_t>(user->_i_epoch)].constructions.size());
    case EpochsStage::Final:
      return GetFinalConstructionCount();
    case EpochsStage::Beyond:
      break;
  }
  return 0;
}

const ConstructionData& CEpochsDepot::GetCurEpochConstruction(unsigned index) const {
  const CUser* user = EpochsCurrentUser();
  if (!user) return EmptyConstruction();
  switch (EpochsStageOf(*user, GetEpochCount())) {
    case EpochsStage::Regular:
      return EpochsConstructionAt(_epochs[static_cast<size_t>(user->_i_epoch)].constructions, index);
    case EpochsStage::Final:
      return GetFinalConstruction(index);
    case EpochsStage::Beyond:
      break;
  }
  return EmptyConstruction();
}

// Gives the amount of one resource type. A price of 50 of type 2 answers 50 for type 2 and 0 for
// type 3; if a type is listed twice, the first entry counts.
int CEpochsDepot::GetCurEpochPrice(unsigned index, int type) const {
  const CUser* user = EpochsCurrentUser();
  if (!user) return 0;
  switch (EpochsStageOf(*user, GetEpochCount())) {
    case EpochsStage::Regular: {
      // Past the list the empty record answers: an empty price, so 0.
      const ConstructionData& construction = GetCurEpochConstruction(index);
      for (const PriceItem& item : EpochsPriceFor(*user, construction))
        if (item.type == type) return item.amount;
      return 0;
    }
    case EpochsStage::Final:
      return 1;
    case EpochsStage::Beyond:
      break;
  }
  return 0;
}

// A regular construction can be bought when the player holds at least the amount of each price
// item: 50 against a price of 50 passes, 49 does not. Whether it is already bought is not asked
// here, and a Beyond player gets false although the price reads 0.
bool CEpochsDepot::CanBuyCurEpochConstruction(unsigned index) const {
  const CUser* user = EpochsCurrentUser();
  if (!user) return false;
  switch (EpochsStageOf(*user, GetEpochCount())) {
    case EpochsStage::Regular: {
      // Needed because the empty record has no price items: past the list the loop would find
      // nothing to refuse and answer true.
      if (index >= GetCurEpochConstructionCount()) return false;
      for (const PriceItem& item : EpochsPriceFor(*user, GetCurEpochConstruction(index)))
        if (user->GetResource(item.type) < item.amount) return false;
      return true;
    }
    case EpochsStage::Final:
      return true;
    case EpochsStage::Beyond:
      break;
  }
  return false;
}

// False outside the regular epochs, even at the final stage, where CanBuyCurEpochConstruction says
// true for any index. Within them, one affordable construction not yet bought is enough.
bool CEpochsDepot::HasBuyableConstruction() const {
  const CUser* user = EpochsCurrentUser();
  if (!user || EpochsStageOf(*user, GetEpochCount()) != EpochsStage::Regular) return false;
  const std::vector<ConstructionData>& list = _epochs[static_cast<size_t>(user->_i_epoch)].constructions;
  for (unsigned k = 0; k < list.size(); ++k)
    if (CanBuyCurEpochConstruction(k) && !user->IsConstructionBought(list[k].id)) return true;
  return false;
}
