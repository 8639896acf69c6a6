// A bonus that strikes cells it chose itself (the lightning, the last chance). A host that
// shows what a running bonus chose asks the newest running bonus right after the selection
// applied it.
#pragma once

#include <vector>

#include "scenes/game/depots/bonus_interface.h"

class IStrikingBonus {
public:
  // The struck cells in the order they were chosen; empty before the bonus started.
  virtual std::vector<int> GetStrikeCells() const = 0;

protected:
  ~IStrikingBonus() = default;
};

// False for a bonus that strikes nothing of its own choice; else cells is what it chose.
inline bool GetBonusStrikeCells(const IBonus& bonus, std::vector<int>& cells) {
  const IStrikingBonus* striking = dynamic_cast<const IStrikingBonus*>(&bonus);
  if (!striking) return false;
  cells = striking->GetStrikeCells();
  return true;
}
