// Lines, moves and prizes of the chips field.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/gamefield/cell_match_record.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/game/gamefield/hint_move.h"
#include "scenes/game/gamefield/match_group.h"
#include "scenes/game/gamefield/parallel_line.h"
#include "scenes/game/gamefield/prize_chip.h"
#include "scenes/game/level_play_statistics.h"

namespace {

// Falls back to 3 without the common depot, so lines can still be judged.
int MatchesMinLine() {
  const CGameCommonDepot* common = GetCommonDepot();
  return common ? common->min_line_for_match : 3;
}

// The next cell from index by step, or -1 past the field's edge; a horizontal step keeps
// to its row.
int MatchesStepFrom(int index, int step, int width, int cell_count) {
  // With a width of 8, index 7 plus 1 would be 8, the first cell of the next row; 7 % 8 == 7 ends
  // the row instead.
  if (step == 1 && index % width == width - 1) return -1;
  if (step == -1 && index % width == 0) return -1;
  const int next = index + step;
  return next >= 0 && next < cell_count ? next : -1;
}

// The distance of the hint list: taken on the indexes, so a pair across a row end is near.
unsigned MatchesHintDistance(int c, int e, int width) {
  // With a width of 8, cells 0 and 9 give 1 + 1 = 2, and cells 7 and 8 give 1.
  const int d = std::abs(c - e);
  return static_cast<unsigned>(d % width + d / width);
}

struct MatchesRun {
  int type = 0;
  int first = 0;  // the cell at the back end
  int length = 0;
};

}  // namespace

// Counts the matchable cells from index along step without index itself, so callers add 1. A type
// of -1 means no colour is known yet: the first chip that is not a multi ball sets it and later
// ones must agree. With first set, the type comes from index; otherwise the caller's type holds,
// and 0 accepts every colour.
int CChipsField::CountRun(int index, int step, int& type, bool first) const {
  if (first) type = IsMultiBall(index) ? -1 : GetChipType(index);
  const int cell_count = GetCellCount();
  int count = 0;
  if (IsInField(index) && _width > 0) {
    for (int cell = MatchesStepFrom(index, step, _width, cell_count); cell >= 0 && IsMatchable(cell);
         cell = MatchesStepFrom(cell, step, _width, cell_count)) {
      if (!IsMultiBall(cell)) {
        const int own = _cells[cell]._chip->GetType();
        if (type == -1) {
          type = own;
        } else if (type != 0 && own != type) {
          break;
        }
      }
      ++count;
    }
  }
  // Nothing but multi balls, or no cell at all, was met: 0 stands for no colour.
  if (type == -1) type = 0;
  return count;
}

bool CChipsField::HasMatchAt(int index) const {
  if (!IsMatchable(index)) return false;
  const int line = MatchesMinLine();
  const int steps[2][2] = {{-1, 1}, {-_width, _width}};
  for (const auto& axis : steps) {
    int t_back = 0;
    int t_forward = 0;
    const int back = CountRun(index, axis[0], t_back, true);
    if (back + 1 >= line) return true;
    const int forward = CountRun(index, axis[1], t_forward, true);
    if (forward + 1 >= line) return true;
    // The two sides join only if their colours agree or one has none. A multi ball between one
    // chip of type 1 and one of type 2 gives 1 + 1 + 1 = 3, yet it is no line of 3.
    if (back + forward + 1 >= line && (t_back == t_forward || t_back == 0 || t_forward == 0)) return true;
  }
  return false;
}

// Starts all its outputs afresh. With a and b both in the field, lines are collected from those
// two cells; otherwise the whole field is scanned and lines stays empty.
void CChipsField::FindMatches(int a, int b, std::vector<CellMatchRecord>& records, std::vector<int>& cells,
                              std::vector<MatchGroup>& groups, std::vector<ParallelLine>& lines) {
  cells.clear();
  groups.clear();
  lines.clear();
  records.assign(_cells.size(), CellMatchRecord());
  std::vector<char> visited(_cells.size(), 0);

  const bool swap = IsInField(a) && IsInField(b);
  if (swap) {
    for (int c : {a, b})
      if (IsMatchable(c) && !visited[c]) CollectMatchesAt(c, records, cells, groups, visited);
    FindParallelLines(a, b, records, lines);
  } else {
    for (int c = 0; c < GetCellCount(); ++c)
      if (IsMatchable(c) && !visited[c]) CollectMatchesAt(c, records, cells, groups, visited);
  }

  const CGameCommonDepot* common = GetCommonDepot();
  if (!common) return;
  // The multiplier depends on the final group size, so it waits until all merging is done. It
  // replaces the count of runs that CollectMatchesAt left in value; without the depot that count
  // stays.
  for (size_t g = 0; g < groups.size(); ++g) {
    const int value = common->GetMatchMultiplier(static_cast<int>(groups[g].cells.size()));
    for (int cell : groups[g].cells)
      if (CellMatchRecord::Entry* entry = records[cell].Find(groups[g].chip_type)) entry->value = value;
  }
  // Must follow the loop above, because it multiplies the values set there.
  if (lines.size() >= 2) {
    const int factor = common->GetComboMultiplier(static_cast<int>(lines.size()));
    for (const ParallelLine& line : lines)
      for (int cell : line.cells)
        if (CellMatchRecord::Entry* entry = records[cell].Find(line.chip_type)) entry->value *= factor;
  }
}

// Records the lines through c on both axes and calls itself for their unvisited cells, so crossing
// lines of one type share a group. In an L of two lines of 3, the corner already has a group when
// the second line is walked; that line joins it, and the group holds 3 + 2 = 5 cells.
void CChipsField::CollectMatchesAt(int c, std::vector<CellMatchRecord>& records, std::vector<int>& cells,
                                   std::vector<MatchGroup>& groups, std::vector<char>& visited) {
  visited[c] = 1;
  const int line = MatchesMinLine();
  const int axes[2][2] = {{1, CellMatchRecord::AXIS_HORIZONTAL}, {_width, CellMatchRecord::AXIS_VERTICAL}};
  for (const auto& axis : axes) {
    const int step = axis[0];
    const int flag = axis[1];
    int t_forward = 0;
    int t_back = 0;
    const int n_forward = CountRun(c, step, t_forward, true);
    const int n_back = CountRun(c, -step, t_back, true);

    MatchesRun runs[2];
    int n_runs = 0;
    if (t_forward == t_back || (t_forward == 0) != (t_back == 0)) {
      runs[n_runs++] = {t_forward != 0 ? t_forward : t_back, c - n_back * step, n_back + n_forward + 1};
    } else {
      // A multi ball between two colours: each colour's run through it.
      int t = t_forward;
      // For A A * B B with c on the multi ball, both counts are 2. Going back with type B stops at
      // once, so the B run is 0 + 2 + 1 = 3 cells from c; the A run is 2 + 0 + 1 = 3 from two
      // cells back.
      const int back_of_forward = CountRun(c, -step, t, false);
      runs[n_runs++] = {t_forward, c - back_of_forward * step, back_of_forward + n_forward + 1};
      t = t_back;
      const int forward_of_back = CountRun(c, step, t, false);
      runs[n_runs++] = {t_back, c - n_back * step, n_back + forward_of_back + 1};
    }

    for (int r = 0; r < n_runs; ++r) {
      const MatchesRun& run = runs[r];
      if (run.length < line) continue;
      const CellMatchRecord::Entry* own = records[c].Find(run.type);
      // The line was already recorded from another of its cells; a second pass would raise value
      // again.
      if (own && (own->axis & flag)) continue;

      int g = -1;
      for (int k = 0; k < run.length; ++k) {
        const int cell = run.first + k * step;
        CellMatchRecord& record = records[cell];
        if (record.IsEmpty()) cells.push_back(cell);
        CellMatchRecord::Entry* entry = record.Find(run.type);
        if (!entry) {
          if (record.count >= CellMatchRecord::kMaxEntries) continue;
          entry = &record.entries[record.count++];
          entry->chip_type = run.type;
        }
        entry->axis |= flag;
        ++entry->value;
        if (entry->group < 0) continue;
        if (g < 0) {
          g = entry->group;
        } else if (entry->group != g) {
          // Merge the other group into g; it stays in the list, empty.
          const int other = entry->group;
          for (int moved : groups[other].cells) {
            if (CellMatchRecord::Entry* e = records[moved].Find(groups[other].chip_type)) e->group = g;
            groups[g].cells.push_back(moved);
          }
          // Entries hold groups by index, so erasing the element would shift the later ones.
          groups[other].cells.clear();
        }
      }
      if (g < 0) {
        g = static_cast<int>(groups.size());
        groups.emplace_back();
      }
      groups[g].chip_type = run.type;
      for (int k = 0; k < run.length; ++k) {
        const int cell = run.first + k * step;
        CellMatchRecord::Entry* entry = records[cell].Find(run.type);
        // Cells that already hold g are skipped, so each is listed once and the group's size is
        // right for the multiplier and the long match prize.
        if (entry && entry->group != g) {
          entry->group = g;
          groups[g].cells.push_back(cell);
        }
      }
      // Comes last, when the run's entries have their group, so a crossing line finds g through
      // the shared cell.
      for (int k = 0; k < run.length; ++k) {
        const int cell = run.first + k * step;
        if (!visited[cell]) CollectMatchesAt(cell, records, cells, groups, visited);
      }
    }
  }
}

// Looks for lines at right angles to the swap: vertical ones for a left-right pair, horizontal
// ones otherwise. The axis flags in records must already be filled in.
void CChipsField::FindParallelLines(int a, int b, const std::vector<CellMatchRecord>& records,
                                    std::vector<ParallelLine>& lines) const {
  const bool horizontal_pair = a / _width == b / _width && std::abs(a - b) == 1;
  const int step = horizontal_pair ? _width : 1;
  const int flag = horizontal_pair ? CellMatchRecord::AXIS_VERTICAL : CellMatchRecord::AXIS_HORIZONTAL;
  const int line = MatchesMinLine();

  const CellMatchRecord& ra = records[a];
  const CellMatchRecord& rb = records[b];
  for (int i = 0; i < ra.count; ++i) {
    if (!(ra.entries[i].axis & flag)) continue;
    for (int j = 0; j < rb.count; ++j) {
      if (!(rb.entries[j].axis & flag)) continue;
      const int type_a = ra.entries[i].chip_type;
      const int type_b = rb.entries[j].chip_type;
      int t = type_a;
      const int back_a = CountRun(a, -step, t, false);
      t = type_a;
      const int forward_a = CountRun(a, step, t, false);
      t = type_b;
      const int back_b = CountRun(b, -step, t, false);
      t = type_b;
      const int forward_b = CountRun(b, step, t, false);
      // The stretch where the lines run side by side must itself reach the minimum. Back and
      // forward counts of 1, 1 and 2, 1 share 1 + 1 + 1 = 3 cells; 2, 0 and 0, 2 share just 0 + 0
      // + 1 = 1.
      if (std::min(back_a, back_b) + std::min(forward_a, forward_b) + 1 < line) continue;

      const std::pair<int, int> swapped[2] = {{a, type_a}, {b, type_b}};
      for (const auto& [cell, type] : swapped) {
        // Each type gets one line, so two swapped cells of the same type do not make the pair that
        // the combo factor needs.
        const bool known = std::any_of(lines.begin(), lines.end(),
                                       [type = type](const ParallelLine& l) { return l.chip_type == type; });
        if (known) continue;
        ParallelLine added;
        added.chip_type = type;
        added.cells.push_back(cell);
        CollectRun(cell, -step, type, added.cells);
        CollectRun(cell, step, type, added.cells);
        lines.push_back(std::move(added));
      }
    }
  }
}

void CChipsField::CollectRun(int cell, int step, int type, std::vector<int>& out) const {
  const int cell_count = GetCellCount();
  for (int next = MatchesStepFrom(cell, step, _width, cell_count); next >= 0 && IsMatchable(next);
       next = MatchesStepFrom(next, step, _width, cell_count)) {
    if (!IsMultiBall(next) && _cells[next]._chip->GetType() != type) break;
    out.push_back(next);
  }
}

// Gives prizes for one swap, first by group size, then by each type's running count in series. A
// return before the series loop leaves the counts as they were.
void CChipsField::FindPrizes(int a, int b, const std::vector<CellMatchRecord>& records,
                             const std::vector<MatchGroup>& groups, MatchSeries& series,
                             std::vector<PrizeChip>& prizes) const {
  if (!IsInField(a) || !IsInField(b) || records.size() != _cells.size()) return;
  const CGameCommonDepot* common = GetCommonDepot();
  if (!common) return;

  // The swap's groups with the swapped cell each came from.
  std::pair<int, int> swap_groups[2];
  int n_groups = 0;
  for (int cell : {a, b}) {
    if (records[cell].IsEmpty()) continue;
    const int g = records[cell].entries[0].group;
    if (g < 0 || g >= static_cast<int>(groups.size())) continue;
    // When both swapped cells lie in one group it is entered once, or its prizes would be given
    // twice.
    if (n_groups == 1 && swap_groups[0].first == g) continue;
    swap_groups[n_groups++] = {g, cell};
  }

  // Indexes shrink upwards, so this counts the cell plus the matched, unlocked chips stacked
  // directly above it. The bottom cell of a vertical match of 3 gives 3 if nothing above the match
  // was matched.
  auto fall_count = [&](int cell) {
    int count = 1;
    for (int above = cell - _width; above >= 0; above -= _width) {
      if (records[above].IsEmpty() || !_cells[above]._chip || _cells[above]._chip->IsLocked()) break;
      ++count;
    }
    return count;
  };

  for (int k = 0; k < n_groups; ++k) {
    const auto [g, cell] = swap_groups[k];
    // Types below 1 mean no prize: modes without tables answer 0, and a type 0 chip
    // would match everything.
    const int prize = common->GetLongMatchPrize(static_cast<int>(groups[g].cells.size()));
    if (prize >= 1) prizes.push_back({cell, prize, fall_count(cell)});
  }

  // A type missing from this swap loses its count, and a swap without groups empties the series.
  for (auto it = series.begin(); it != series.end();) {
    bool in_move = false;
    for (int k = 0; k < n_groups; ++k) in_move = in_move || groups[swap_groups[k].first].chip_type == it->first;
    it = in_move ? std::next(it) : series.erase(it);
  }

  const CChipsDepot* chips = GetChipsDepot();
  if (!chips) return;
  const int cell_count = GetCellCount();
  for (int k = 0; k < n_groups; ++k) {
    const auto [g, cell] = swap_groups[k];
    const int type = groups[g].chip_type;
    const ChipDescEx* desc = chips->FindChip(type);
    if (!desc) continue;
    // Two separate groups of one type raise its count twice.
    const int count = ++series[type];
    const int prize = common->GetMatchSeriesPrize(count, desc->resource);
    if (prize < 1) continue;
    // The swapped cell is tried first, then those above, below, left and right. The choice must
    // belong to the same group and hold no prize yet; if none of the five will do, the prize is
    // dropped.
    const int choices[5] = {
        cell, MatchesStepFrom(cell, -_width, _width, cell_count), MatchesStepFrom(cell, _width, _width, cell_count),
        MatchesStepFrom(cell, -1, _width, cell_count), MatchesStepFrom(cell, 1, _width, cell_count)};
    for (int choice : choices) {
      if (choice < 0 || records[choice].IsEmpty() || records[choice].entries[0].group != g) continue;
      const bool used =
          std::any_of(prizes.begin(), prizes.end(), [choice](const PrizeChip& p) { return p.cell == choice; });
      if (used) continue;
      prizes.push_back({choice, prize, fall_count(choice)});
      break;
    }
  }
}

void CChipsField::ApplyPrizes(std::vector<PrizeChip>& prizes) {
  const CGameCommonDepot* common = GetCommonDepot();
  size_t kept = 0;
  for (size_t i = 0; i < prizes.size(); ++i) {
    const PrizeChip prize = prizes[i];
    const Cell* cell = GetCell(prize.cell);
    if (!cell || cell->_cell_state != CELL_EMPTY || !cell->_open || prize.chip_type < 1) {
      // A prize that cannot be placed yet stays for a later call. As kept never passes i, packing
      // in place overwrites no unread entry.
      prizes[kept++] = prize;
      continue;
    }
    CreateChip(prize.cell, prize.chip_type, 0, prize.fall_count, s_settings.ball_grow_time);
    if (_statistics && common && common->IsMatchSeriesPrizeBall(prize.chip_type)) ++_statistics->n_chests_got;
    if (IFieldUserEvents* events = GetFieldUserEvents()) events->OnPrizeBall(prize.chip_type);
  }
  prizes.resize(kept);
  MarkDirty();
}

int CChipsField::GetMoveCount() {
  CountMoves();
  return _move_count;
}

// Tries each neighbouring pair once, from its left or upper cell, and keeps the result until
// _moves_dirty is set. The bits say where a cell can move: 1 right, 2 down, 4 left, 8 up. A pair
// marks both its cells but counts as one move.
void CChipsField::CountMoves() {
  if (!_moves_dirty) return;
  _move_bits.assign(_cells.size(), 0);
  _move_count = 0;
  const int cell_count = GetCellCount();
  for (int i = 0; i < cell_count; ++i) {
    if (!IsSwappable(i)) continue;
    const int neighbours[2][3] = {{MatchesStepFrom(i, 1, _width, cell_count), 1, 4},
                                  {MatchesStepFrom(i, _width, _width, cell_count), 2, 8}};
    for (const auto& [n, bit_i, bit_n] : neighbours) {
      if (n < 0 || !IsSwappable(n) || GetChipType(i) == GetChipType(n)) continue;
      // A trial swap in place: both cells hold placed chips at rest, so exchanging the
      // chips and states is the whole swap.
      Cell& ci = _cells[i];
      Cell& cn = _cells[n];
      std::swap(ci._chip, cn._chip);
      std::swap(ci._cell_state, cn._cell_state);
      if (HasMatchAt(i) || HasMatchAt(n)) {
        _move_bits[i] |= bit_i;
        _move_bits[n] |= bit_n;
        ++_move_count;
      }
      // Undone whether or not a match was found, since the next pair is tested on the same field.
      std::swap(ci._chip, cn._chip);
      std::swap(ci._cell_state, cn._cell_state);
    }
  }
  _moves_dirty = false;
}

// Searches growing square rings around c. The cell itself lies in no ring, but its moves are found
// from its neighbours, because CountMoves marks both cells of a pair.
std::shared_ptr<HintMoveList> CChipsField::FindHintMoves(int c) {
  CountMoves();
  _hint_dirty = false;
  auto list = std::make_shared<HintMoveList>();
  const int cell_count = GetCellCount();
  if (cell_count == 0 || _width <= 0) return list;
  // The draw happens whether or not moves exist: it is part of the random sequence.
  if (!IsInField(c)) c = zant::core::Random(0, cell_count - 1);
  if (_move_count == 0) return list;

  const int x = c % _width;
  const int y = c / _width;
  const size_t limit = static_cast<size_t>(std::min(_move_count, 10));
  // The limit is tested between rings, so the last ring is searched in full and the list can pass
  // 10.
  for (int r = 1; list->size() < limit; ++r) {
    int top = y - r, bottom = y + r, left = x - r, right = x + r;
    int clamped = 0;
    if (top < 0) top = 0, ++clamped;
    if (left < 0) left = 0, ++clamped;
    if (bottom > _height - 1) bottom = _height - 1, ++clamped;
    if (right > _width - 1) right = _width - 1, ++clamped;
    if (clamped == 4) break;
    const bool has_top = y - r >= 0;
    const bool has_bottom = y + r < _height;
    if (has_top) AddLineMoves(c, left, top, right - left + 1, 1, *list);
    if (has_bottom) AddLineMoves(c, left, bottom, right - left + 1, 1, *list);
    // A clamped top or bottom row is not a side of its own, so the left and right sides take
    // it in: otherwise the hovered cell's own edge row would never be searched.
    const int side_top = has_top ? top + 1 : top;
    const int side_rows = (has_bottom ? bottom - 1 : bottom) - side_top + 1;
    if (x - r >= 0) AddLineMoves(c, left, side_top, side_rows, _width, *list);
    if (x + r < _width) AddLineMoves(c, right, side_top, side_rows, _width, *list);
  }
  return list;
}

void CChipsField::AddLineMoves(int c, int column, int row, int n, int step, HintMoveList& list) const {
  const int first = column + row * _width;
  for (int k = 0; k < n; ++k) {
    const int cell = first + k * step;
    if (!IsInField(cell)) break;
    const int bits = _move_bits[cell];
    const int offsets[4][2] = {{1, 1}, {2, _width}, {4, -1}, {8, -_width}};
    for (const auto& [bit, offset] : offsets) {
      if (!(bits & bit)) continue;
      const int other = cell + offset;
      const unsigned distance = std::min(MatchesHintDistance(c, cell, _width), MatchesHintDistance(c, other, _width));
      // The lower index goes first, so a move met from either of its cells gives the same entry.
      list.insert({distance, std::min(cell, other), std::max(cell, other)});
    }
  }
}

// Recolours chips to one random type, with at most 6 * 3 = 18 attempts, so it may end short of the
// goal.
void CChipsField::EnsureMinMoves(int missing) {
  // Without level types there is nothing to recolour with.
  if (_level_types.empty()) return;
  const int target_type = _level_types[zant::core::Random(0, static_cast<int>(_level_types.size()) - 1)];
  // GetMoveCount also refreshes _move_bits, which the candidate test below reads.
  const int goal = GetMoveCount() + missing;

  std::vector<int> candidates;
  for (int i = 0; i < GetCellCount(); ++i) {
    if (IsChipReady(i) && !IsMultiBall(i) && !IsPrizeBall(i) && _move_bits[i] == 0 && GetChipType(i) != target_type)
      candidates.push_back(i);
  }

  for (int round = 0; round < 6 && _move_count < goal; ++round) {
    for (int k = 0; k < 3 && !candidates.empty(); ++k) {
      const int pick = zant::core::Random(0, static_cast<int>(candidates.size()) - 1);
      const int cell = candidates[pick];
      // The last candidate fills the gap, so no cell is picked twice.
      candidates[pick] = candidates.back();
      candidates.pop_back();
      const int old_type = GetChipType(cell);
      const int lock = static_cast<int>(_cells[cell]._chip->GetLockCount());
      CreateChip(cell, target_type, lock, 0, 0.0f);
      // A recolour that makes a match at once is undone with the same lock count.
      if (HasMatchAt(cell)) CreateChip(cell, old_type, lock, 0, 0.0f);
    }
    // A recolour can break moves as well as make them: _move_bits marks the swapped cells, not the
    // chips that complete their lines. Hence the full recount.
    _moves_dirty = true;
    CountMoves();
  }
}
