// The city-building catalogue of epochs.xml: the regular epochs in order (the player's
// epoch index is the position in that list), the final stage offered once every regular
// epoch is passed, the tourney and blitz construction lists and one display record per
// resource type. Read once, never changed. Lookups that find nothing answer a shared empty
// record, so a caller always has fields to read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/game/depots/depot_xml.h"

namespace zant {
class CXmlNode;
}

// One entry of a price: a resource type (the player's resource index) and its amount.
using PriceItem = ResourceAmount;

struct ResourceStringData {
  std::string alias;   // locale string naming the resource
  uint32_t color = 0;  // ARGB
};

struct ConstructionData {
  std::string id;  // the key of the player's city, the city view and the shop
  int background = 0;
  std::string music;
  std::string icon_no_plan;
  std::string icon_has_plan;
  std::string icon_bought;
  std::string plan_file;
  int timed_ball = 0;  // the chip type buying it makes available in timed play
  std::vector<PriceItem> timed_price;
  int timeless_ball = 0;
  std::vector<PriceItem> timeless_price;
};

struct EpochData {
  std::string title;
  int background = -1;  // -1: the epoch brings no background of its own
  std::string music;
  std::vector<ConstructionData> constructions;
};

// Which list holds a construction (GetConstructionGroup).
enum ConstructionGroup : int {
  CONSTRUCTION_GROUP_FINAL = 0,  // also the answer for an id no list holds
  CONSTRUCTION_GROUP_EPOCH = 1,
  CONSTRUCTION_GROUP_MODE = 2,  // the tourney or the blitz list
};

class CEpochsDepot {
public:
  // The Epochs element of epochs.xml.
  explicit CEpochsDepot(const zant::CXmlNode& node);

  // Missing elements read as empty lists and missing attributes as their defaults.
  void Load(const zant::CXmlNode& node);

  // The records every failed lookup answers.
  static const ConstructionData& EmptyConstruction();
  static const EpochData& EmptyEpoch();

  unsigned GetEpochCount() const { return static_cast<unsigned>(_epochs.size()); }
  const EpochData& GetEpoch(unsigned index) const;
  const EpochData& GetFinalEpoch() const { return _final; }
  const EpochData& GetTourneyEpoch() const { return _tourney; }
  const EpochData& GetBlitzEpoch() const { return _blitz; }

  unsigned GetFinalConstructionCount() const { return static_cast<unsigned>(_final.constructions.size()); }
  const ConstructionData& GetFinalConstruction(unsigned index) const;
  unsigned GetTourneyConstructionCount() const { return static_cast<unsigned>(_tourney.constructions.size()); }
  const ConstructionData& GetTourneyConstruction(unsigned index) const;
  unsigned GetBlitzConstructionCount() const { return static_cast<unsigned>(_blitz.constructions.size()); }
  const ConstructionData& GetBlitzConstruction(unsigned index) const;

  // Entry k names resource type k + 1.
  unsigned GetResourceStringCount() const { return static_cast<unsigned>(_resource_strings.size()); }
  // An empty record past the list.
  const ResourceStringData& GetResourceString(unsigned index) const;

  // The first match over the regular epochs in order, then the final stage, the tourney
  // list and the blitz list; the empty record for an empty or unknown id.
  const ConstructionData& FindConstruction(const std::string& id) const;
  // The ConstructionGroup of the first match in the same order.
  int GetConstructionGroup(const std::string& id) const;

  // For the current player, whose epoch index e is read from the record at each call:
  // e below the epoch count reads epoch e; e equal to it reads the final stage (every
  // price 1, everything affordable, nothing left to buy); past it, or without a current
  // player, reads nothing (0, the empty record, false). The price list is the timeless
  // one in timeless play and the timed one otherwise.
  unsigned GetCurEpochConstructionCount() const;
  const ConstructionData& GetCurEpochConstruction(unsigned index) const;
  // The amount of the first price entry of that type; 0 when there is none or the index
  // is past the list.
  int GetCurEpochPrice(unsigned index, int type) const;
  // Whether the player holds at least every entry's amount (an empty price checks true);
  // false past the list.
  bool CanBuyCurEpochConstruction(unsigned index) const;
  // Whether some construction of the current regular epoch is affordable and not bought.
  bool HasBuyableConstruction() const;

private:
  static void LoadConstruction(const zant::CXmlNode& node, ConstructionData& out);
  static void LoadConstructionList(const zant::CXmlNode& parent, std::vector<ConstructionData>& out);
  static void LoadPrice(const zant::CXmlNode& node, std::vector<PriceItem>& out);
  // The group of the first match in the search order, with the match (null when none).
  int FindFirst(const std::string& id, const ConstructionData*& found) const;

  std::vector<EpochData> _epochs;
  EpochData _final;
  EpochData _tourney;
  EpochData _blitz;
  std::vector<ResourceStringData> _resource_strings;
};
