/*
 * Reads the adventure mode's settings and answers what extra time and a restart cost. The
 * constructor gives the node to the base first and then to Load, which fills the sounds, the
 * multipliers and two price tables keyed by level. Both price getters share one lookup that finds
 * the step in force at a level and raises its price with n.
 */
#include "scenes/game/depots/game_data_adventure.h"

#include <iterator>

#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

void ReadAdventurePriceTable(const zant::CXmlNode& node, CGameAdventureDepot::PriceTable& table) {
  const zant::CXmlNodeList steps = node.GetNodes("Level");
  for (unsigned i = 0; i < steps.GetCount(); ++i) {
    const zant::CXmlNode step = steps.GetNode(i);
    CGameAdventureDepot::PriceStep price;
    price.index = step.GetAttributeInt("index", 0);
    price.base_price = step.GetAttributeInt("base_price", 0);
    price.increment = step.GetAttributeInt("increment", 0);
    // A repeated index replaces the earlier step, and a step without an index lands at 0.
    table[price.index] = price;
  }
}

}  // namespace

CGameAdventureDepot::CGameAdventureDepot(const zant::CXmlNode& node) : CGameModeDepot(node) { Load(node); }

void CGameAdventureDepot::Load(const zant::CXmlNode& node) {
  const zant::CXmlNode lives = node.GetChild("Lives");
  score_per_life = lives.GetAttributeInt("score_per_life", 10000);
  add_life_sound = lives.GetAttribute("add_life_sound");
  lose_life_sound = lives.GetAttribute("lose_life_sound");

  const zant::CXmlNode extra_time = node.GetChild("BuyExtraTime");
  add_time = extra_time.GetAttributeFloat("add_time", 60.0f);
  ReadAdventurePriceTable(extra_time, extra_time_prices);

  ReadAdventurePriceTable(node.GetChild("BuyRestart"), restart_prices);

  const zant::CXmlNode complete = node.GetChild("LevelComplete");
  level_complete_sound = complete.GetAttribute("level_complete_sound");
  final_move_sound = complete.GetAttribute("final_move_sound");
  time_multiplier = complete.GetAttributeFloat("time_multiplier", 1.0f);
  level_multiplier = complete.GetAttributeFloat("level_multiplier", 1.0f);
}

// The step in force is the last one whose index is not above level: with steps at 1 and 10, level
// 12 uses 10 and level 9 uses 1. Below the first step, or with an empty table, 500 and 100 apply,
// so n = 3 costs 500 + 2 * 100 = 700.
int CGameAdventureDepot::Price(const PriceTable& table, int level, unsigned n) {
  int base_price = 500;
  int increment = 100;
  auto above = table.upper_bound(level);
  if (above != table.begin()) {
    const PriceStep& step = std::prev(above)->second;
    base_price = step.base_price;
    increment = step.increment;
  }
  // Zero costs the same as one; without this, n - 1 would wrap around for an unsigned 0.
  if (n <= 1) return base_price;
  return static_cast<int>(static_cast<long long>(base_price) + static_cast<long long>(n - 1) * increment);
}

int CGameAdventureDepot::GetExtraTimePrice(int level, unsigned n) const { return Price(extra_time_prices, level, n); }

int CGameAdventureDepot::GetRestartPrice(int level, unsigned n) const { return Price(restart_prices, level, n); }
