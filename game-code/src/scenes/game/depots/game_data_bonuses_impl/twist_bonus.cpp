/*
 * Pairs the movable chips at random and has the data source swap them. Activate collects the
 * entries, links each to a partner and creates the emitter; the first Update asks for the swaps,
 * and later ones poll the cells until they are ready. Entries refer to each other by position in
 * _entries, not by cell, and the links outlast the swaps so that GetPairs can read them.
 */
#include "scenes/game/depots/game_data_bonuses_impl/twist_bonus.h"

#include "core/failure.h"
#include "core/random.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_level.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

CTwistBonus::CTwistBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value),
      _expl_alias(element.GetAttribute("expl_alias")),
      _benefactor(element.GetAttributeInt("benefactor", 0)) {}

CTwistBonus::CTwistBonus(const CTwistBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source), _expl_alias(prototype._expl_alias), _benefactor(prototype._benefactor) {}

CTwistBonus::~CTwistBonus() = default;

bool CTwistBonus::Activate(int /*cell*/) {
  _entries.clear();
  _pool.clear();
  _emitter.reset();
  CLevelDepot* level = GetLevelDepot();
  if (!level) return true;
  double sum_x = 0.0;
  double sum_y = 0.0;
  for (unsigned cell = 0; cell < level->_cell_count; ++cell) {
    if (!IsBonusCellMovable(*_data_source, static_cast<int>(cell))) continue;
    // The pool holds positions in _entries, so a drawn number can index the list directly.
    _pool.push_back(static_cast<int>(_entries.size()));
    _entries.push_back(Entry{static_cast<int>(cell), Entry::TO_SWAP, -1});
    const zant::core::vec2 at = level->GetCellCenter(cell);
    sum_x += at.x;
    sum_y += at.y;
  }
  // Nothing can move: no centre to take, nothing to swap; the first update ends the twist.
  if (_entries.empty()) return true;
  const double count = static_cast<double>(_entries.size());
  const zant::core::vec2 center(static_cast<float>(sum_x / count), static_cast<float>(sum_y / count));
  level->_field_center = center;

  for (int i = 0; i < static_cast<int>(_entries.size()); ++i) {
    Entry& entry = _entries[static_cast<size_t>(i)];
    // An earlier entry already drew this one.
    if (entry.partner != -1) continue;
    // The entry leaves the pool before the draw, so it can't draw itself while others remain.
    for (size_t k = 0; k < _pool.size(); ++k)
      if (_pool[k] == i) {
        _pool.erase(_pool.begin() + static_cast<std::ptrdiff_t>(k));
        break;
      }
    // Only the last free entry of an odd count keeps itself as partner. With three entries where 0
    // draws 2, entry 1 finds the pool empty and stays alone.
    int j = i;
    if (!_pool.empty()) {
      const size_t drawn = static_cast<size_t>(zant::core::Random(0, static_cast<int>(_pool.size()) - 1));
      j = _pool[drawn];
      _pool.erase(_pool.begin() + static_cast<std::ptrdiff_t>(drawn));
    }
    entry.partner = j;
    if (j != i) {
      _entries[static_cast<size_t>(j)].partner = i;
      // Only the earlier entry stays TO_SWAP, so each pair is swapped once and not swapped back by
      // its second half.
      _entries[static_cast<size_t>(j)].state = Entry::WAITING;
    }
  }
  if (zant::engine::particles.Get())
    _emitter = zant::engine::particles->CreateEmitter(_expl_alias.c_str(), center.x, center.y, true);
  return true;
}

void CTwistBonus::Update(float seconds) {
  if (!IsActive()) return;
  if (_emitter) _emitter->Update(seconds);
  bool done = true;
  for (Entry& entry : _entries) {
    if (entry.state == Entry::TO_SWAP) {
      Entry& partner = _entries[static_cast<size_t>(entry.partner)];
      if (_data_source->IsChipAvailable(entry.cell) && _data_source->IsChipAvailable(partner.cell)) {
        if (_data_source->SwapCells(entry.cell, partner.cell)) {
          entry.state = Entry::SWAPPING;
          // The partner always stands later in the list, so this same pass reaches it as SWAPPING
          // and checks its cell.
          partner.state = Entry::SWAPPING;
        } else {
          entry.state = Entry::DONE;
          partner.state = Entry::DONE;
          zant::core::ReportFailure(zant::core::failure_error, false, __FILE__, __LINE__,
                                    "Invalid twist pair encountered");
        }
      } else {
        // If either chip is no longer available, the pair is dropped without a swap.
        entry.state = Entry::DONE;
        partner.state = Entry::DONE;
      }
      // Even a dropped pair holds the twist open for one more update.
      done = false;
    } else if (entry.state == Entry::SWAPPING) {
      if (_data_source->IsChipReady(entry.cell))
        entry.state = Entry::DONE;
      else
        done = false;
    }
  }
  if (done) {
    _emitter.reset();
    ABonus::Finish();
  }
}

void CTwistBonus::Render(int layer) {
  if (layer == _render_layer && _emitter) _emitter->Render();
}

std::vector<std::pair<int, int>> CTwistBonus::GetPairs() const {
  std::vector<std::pair<int, int>> pairs;
  for (size_t i = 0; i < _entries.size(); ++i) {
    const int partner = _entries[i].partner;
    // Each pair is taken from its earlier entry only. Cells 5, 9, 12 with partners 2, 1, 0 give
    // (5, 12) and (9, 9); the third entry is skipped because 0 is below 2.
    if (partner >= static_cast<int>(i))
      pairs.emplace_back(_entries[i].cell, _entries[static_cast<size_t>(partner)].cell);
  }
  return pairs;
}

bool GetBonusTwistPairs(const IBonus& bonus, std::vector<std::pair<int, int>>& pairs) {
  const CTwistBonus* twist = dynamic_cast<const CTwistBonus*>(&bonus);
  if (!twist) return false;
  pairs = twist->GetPairs();
  return true;
}

std::shared_ptr<IBonus> CTwistBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CTwistBonus>(*this, data_source);
}
