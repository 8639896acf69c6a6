// How a storm of strikes picks its cells: every ready chip that is not a prize ball is a
// candidate; up to puzzle_kills of the strikes go to chips on puzzle tiles first, the rest
// to any candidate left; no cell twice. Shared by every bonus that strikes at random.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/timer.h"

namespace zant {
class AEmitter;
}

class IBonusDataSource;

// One strike of a storm.
struct StrikeRecord {
  enum State { IDLE = 0, WAITING = 1, STRIKING = 2, DONE = 3 };

  int cell = -1;
  int state = IDLE;
  std::shared_ptr<zant::AEmitter> emitter;
  zant::core::timer timer;
};

// Refills strikes with min(total_kills, candidates) new records over the first cell_count
// cells; negative counts count as 0. Each cell is drawn with zant::core::Random and handed
// to start with its record at once, so the draws start makes interleave with the choice.
void ChooseStrikes(const IBonusDataSource& field, int cell_count, int total_kills, int puzzle_kills,
                   std::vector<StrikeRecord>& strikes, const std::function<void(StrikeRecord&, int)>& start);
