/*
 * Sorts the ready cells into two pools, one for puzzle tiles and one for the rest, and draws from
 * them without putting a cell back. Each draw goes straight to the caller's start callback with
 * its slot in strikes.
 */
#include "scenes/game/depots/game_data_bonuses_impl/strike_selection.h"

#include <algorithm>

#include "core/random.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_data_source.h"

namespace {

// A position drawn in the pool; the cell there leaves it.
int TakeStrikeCell(std::vector<int>& pool) {
  // The pool must not be empty here; the clamps on n and k see to that.
  const int at = zant::core::Random(0, static_cast<int>(pool.size()) - 1);
  const int cell = pool[static_cast<size_t>(at)];
  pool.erase(pool.begin() + at);
  return cell;
}

}  // namespace

void ChooseStrikes(const IBonusDataSource& field, int cell_count, int total_kills, int puzzle_kills,
                   std::vector<StrikeRecord>& strikes, const std::function<void(StrikeRecord&, int)>& start) {
  std::vector<int> puzzle_pool;
  std::vector<int> other_pool;
  for (int cell = 0; cell < cell_count; ++cell) {
    if (!IsBonusCellReadyNotPrize(field, cell)) continue;
    (field.GetTilePuzzleCount(cell) != 0 ? puzzle_pool : other_pool).push_back(cell);
  }
  // Counts from a settings file: below 0 they would size the list negative or write before it.
  const int candidates = static_cast<int>(puzzle_pool.size() + other_pool.size());
  const int n = std::max(0, std::min(total_kills, candidates));
  // With 3 puzzle cells, puzzle_kills 5 and n 2, k is 2.
  const int k = std::max(0, std::min({static_cast<int>(puzzle_pool.size()), puzzle_kills, n}));
  strikes.clear();
  strikes.resize(static_cast<size_t>(n));
  for (int i = 0; i < k; ++i) start(strikes[static_cast<size_t>(i)], TakeStrikeCell(puzzle_pool));
  // Puzzle cells left undrawn join the others, so the remaining n - k draws cannot run out.
  other_pool.insert(other_pool.end(), puzzle_pool.begin(), puzzle_pool.end());
  for (int i = k; i < n; ++i) start(strikes[static_cast<size_t>(i)], TakeStrikeCell(other_pool));
}
