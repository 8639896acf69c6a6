// The twist: every chip that can move is paired at random with another and each pair swaps
// places with the field's animated swap, under one emitter at the twisted chips' centre.
// Applied at once; busy until every swap has landed.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scenes/game/depots/bonus_base.h"

namespace zant {
class AEmitter;
}

class CTwistBonus : public ABonus {
public:
  struct Entry {
    enum State { TO_SWAP = 0, WAITING = 1, SWAPPING = 2, DONE = 3 };
    int cell = -1;
    int state = TO_SWAP;
    int partner = -1;  // position of the pair's other entry; itself for a lone chip
  };

  CTwistBonus(const zant::CXmlNode& element, int value);
  CTwistBonus(const CTwistBonus& prototype, IBonusDataSource* data_source);
  ~CTwistBonus() override;

  bool CanApplyAt(int /*cell*/) override { return true; }
  bool Activate(int cell) override;
  void Update(float seconds) override;
  void Render(int layer) override;
  bool IsBusy() const override { return IsActive(); }
  std::shared_ptr<IBonus> Clone(IBonusDataSource* data_source) const override;

  const std::vector<Entry>& GetEntries() const { return _entries; }
  // The pairs of this use, each as (earlier cell, later cell) in the order they were
  // drawn; a chip paired with itself appears as (cell, cell).
  std::vector<std::pair<int, int>> GetPairs() const;

private:
  std::string _expl_alias;
  int _benefactor = 0;  // kept with the settings; nothing reads it
  std::vector<Entry> _entries;
  std::vector<int> _pool;  // kept between uses: the draw reuses its capacity
  std::shared_ptr<zant::AEmitter> _emitter;
};

// False for a bonus that is not a twist; else pairs is what it drew (see GetPairs). A host
// that shows the pairs asks the newest running bonus right after the selection applied it.
bool GetBonusTwistPairs(const IBonus& bonus, std::vector<std::pair<int, int>>& pairs);
