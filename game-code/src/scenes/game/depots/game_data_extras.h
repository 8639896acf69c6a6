// The extras mode: its level list, scoring tables and the backgrounds it draws from.
#pragma once

#include <vector>

#include "scenes/game/depots/game_data_mode.h"

class CGameExtrasDepot : public CGameModeDepot {
public:
  explicit CGameExtrasDepot(const zant::CXmlNode& node);

  void Load(const zant::CXmlNode& node);

  // A random entry of backgrounds; -1 when there is none.
  int GetRandomBackground() const;

  std::vector<int> backgrounds;
};
