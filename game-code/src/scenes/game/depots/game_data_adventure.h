// The adventure's own rules: lives, bought extra time and restarts, the level-complete
// reward and sounds. Its level list is also the tourney's.
#pragma once

#include <map>
#include <string>

#include "scenes/game/depots/game_data_mode.h"

class CGameAdventureDepot : public CGameModeDepot {
public:
  struct PriceStep {
    int index = 0;  // the first adventure level the step applies to
    int base_price = 0;
    int increment = 0;
  };
  using PriceTable = std::map<int, PriceStep>;

  explicit CGameAdventureDepot(const zant::CXmlNode& node);

  void Load(const zant::CXmlNode& node);

  // n: the how-manieth purchase in the level (1 for the first).
  int GetExtraTimePrice(int level, unsigned n) const;
  int GetRestartPrice(int level, unsigned n) const;

  // The step with the greatest index not above the level, else 500 and 100.
  static int Price(const PriceTable& table, int level, unsigned n);

  float add_time = 60.0f;
  PriceTable extra_time_prices;
  PriceTable restart_prices;
  std::string level_complete_sound;
  std::string final_move_sound;
  float time_multiplier = 1.0f;
  float level_multiplier = 1.0f;
  int score_per_life = 10000;
  std::string add_life_sound;
  std::string lose_life_sound;
};
