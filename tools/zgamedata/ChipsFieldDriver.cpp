/*
 * Plays a level's chips and tiles frame by frame with no game field around them. Load puts a
 * checked document into both layers, Swap merely begins an exchange, and Step does the rest: it
 * moves the clock, updates the layers, finishes the swap, lands a fall, refills, starts the next
 * fall and at last breaks lines. Three members carry the state from frame to frame: _fall_wait is
 * the time left in the running fall, _dirty asks for a refill and gravity pass, and _settle_check
 * asks for a search of the whole board. The layers write their counts into the driver's
 * statistics, which they reach by pointer.
 */
#include "ChipsFieldDriver.h"

#include <algorithm>
#include <cstdio>

#include "LevelBoard.h"
#include "core/clock.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/cell_match_record.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/fall_frame_cut.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/match_group.h"
#include "scenes/game/gamefield/parallel_line.h"
#include "scenes/game/gamefield/prize_chip.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant::gamedata {

namespace {

// The game clock the driver's frames move: whole milliseconds of the summed frame times.
double g_driver_seconds = 0.0;

// Going through uint64_t makes the value wrap after about 49.7 days of driven time; converting a
// double too large for uint32_t directly would be undefined. A sum of 1.5 s reads as 1500.
uint32_t DriverClockMs() { return static_cast<uint32_t>(static_cast<uint64_t>(g_driver_seconds * 1000.0)); }

}  // namespace

// Both layers keep pointers into _statistics, so that member has to stay declared before them: it
// is then built first and destroyed last.
ChipsFieldDriver::ChipsFieldDriver(uint32_t pick_seed)
    : _tiles(std::make_unique<CTilesField>(&_statistics.puzzle_statistics)),
      _chips(std::make_unique<CChipsField>(&_statistics.lock_statistics)),
      _pick(pick_seed) {
  // The sum is shared by the whole process, so it is zeroed before the source is installed; a
  // second driver made later starts at 0 again.
  g_driver_seconds = 0.0;
  core::loop_clock::SetSource(&DriverClockMs);
}

ChipsFieldDriver::~ChipsFieldDriver() {
  // The field's objects go before the level depot that placed them.
  _chips.reset();
  _tiles.reset();
  // Without a successful Load this driver has made no level depot, so there is none of its own to
  // destroy.
  if (_loaded) DestroyLevelDepot();
  core::loop_clock::SetSource(nullptr);
}

// A refused document returns before anything is touched, so a level loaded earlier stays in play.
// Frames, the clock and the recorded explosions run on across loads.
bool ChipsFieldDriver::Load(const CXmlNode& level, bool fresh, std::string& reason) {
  if (!CheckLevelDocument(level, reason)) return false;
  DestroyLevelDepot();
  CreateLevelDepot(level);
  // Set before the layers load, so that an explosion asked for during loading would already reach
  // this driver.
  GetLevelDepot()->_explosion_container = this;
  // Assigned in place, not replaced by a new object: the layers' pointers into it must stay valid.
  _statistics = LevelPlayStatistics();
  _tiles->Load(level.GetChild("Field"), fresh);
  _chips->Load(level, fresh);
  _match_series.clear();
  _prizes.clear();
  _swap = SwapRecord();
  _fall_wait = 0.0f;
  _time_carry = 0.0f;
  _dirty = false;
  // Makes the first Step that finds no chips being generated search the whole board, so lines
  // already present in the level break without a move.
  _settle_check = true;
  _cascade = 0;
  _moves = 0;
  _loaded = true;
  return true;
}

// A cell number that gives no cell counts as busy, which keeps CompleteSwap from finishing on it.
bool ChipsFieldDriver::IsCellBusy(int cell) const {
  const CChipsField::Cell* c = _chips->GetCell(cell);
  return !c || c->_cell_state == CChipsField::CELL_MOVING || (c->_chip && c->_chip->IsMoving());
}

// Starts the exchange and records it; the lines are looked for later, when CompleteSwap sees both
// cells at rest. The valid record is what refuses a second swap until then.
bool ChipsFieldDriver::Swap(int a, int b) {
  if (!_loaded || _swap.IsValid() || !_chips->IsSwappable(a) || !_chips->IsSwappable(b)) return false;
  if (!_chips->StartSwap(a, b, true)) return false;
  _swap = {a, b, true};
  return true;
}

// Waits until both cells have stopped. A first pass that makes no match and moves no prize ball is
// sent back by a second swap, and the record stays valid with first_pass cleared. When that return
// ends, the record is dropped and the result is still false, so a swap that came back is never
// counted as a move.
bool ChipsFieldDriver::CompleteSwap(int& a, int& b) {
  if (!_swap.IsValid() || IsCellBusy(_swap.from) || IsCellBusy(_swap.to)) return false;
  // Copied because _swap is reset below while its cells are still needed for a and b.
  const SwapRecord swap = _swap;
  if (swap.first_pass && !_chips->HasMatchAt(swap.from) && !_chips->HasMatchAt(swap.to) &&
      !_chips->IsPrizeBall(swap.from) && !_chips->IsPrizeBall(swap.to)) {
    _chips->StartSwap(swap.from, swap.to, false);
    _swap.first_pass = false;
    _match_series.clear();
    return false;
  }
  _swap = SwapRecord();
  _dirty = true;
  if (!swap.first_pass) return false;
  a = swap.from;
  b = swap.to;
  return true;
}

void ChipsFieldDriver::Step(float dt) {
  ++_frames;
  g_driver_seconds += dt;
  if (!_loaded) return;
  const ChipsFieldSettings& settings = CChipsField::Settings();

  // The clock has moved by the full dt, but the layers and the fall wait move by t, which depends
  // on the wait left and on the carry from earlier frames.
  const float t = CutFrameAtFallEnd(dt, _fall_wait, _time_carry);
  // Gathers this frame's reasons afresh. One that comes up in mid-fall need not be kept, because
  // the landing sets the flag again.
  _dirty = false;

  _tiles->Update(t);
  _chips->UpdateCells(t);
  if (_chips->WasEmptied() || _chips->IsCountdownDone()) _dirty = true;

  int a = -1;
  int b = -1;
  const bool moved = CompleteSwap(a, b);

  // Comparing with exactly 0 works because the landing stores 0.0f itself; 0 means that nothing is
  // falling.
  if (_fall_wait != 0.0f) {
    _fall_wait -= t;
    if (_fall_wait <= 0.0f) {
      _fall_wait = 0.0f;
      _chips->BreakFreezesByFalls();
      _chips->LandChips();
      _dirty = true;
    }
  }

  // Gravity starts only between falls. If something moves, the wait is set to the time of one
  // cell, and the landing brings control back here, so a long drop is made of repeated passes.
  // Once nothing moves, the board is due for a full search.
  if (_dirty && _fall_wait == 0.0f) {
    _chips->ApplyPrizes(_prizes);
    _chips->RefillGenerators(false);
    _chips->BreakFreezesByFalls();
    if (_chips->ApplyGravity())
      _fall_wait = settings.ball_fall_time_per_cell;
    else
      _settle_check = true;
  }

  // A completed move is resolved in the same frame, even while chips fall elsewhere. The full
  // search waits until generated chips are finished; -1 tells Resolve that there is no move.
  if (moved || (_settle_check && !_chips->IsGeneratingChips())) {
    if (moved) ++_moves;
    Resolve(moved ? a : -1, moved ? b : -1);
  }
}

bool ChipsFieldDriver::Resolve(int a, int b) {
  bool broke = false;
  if (a != -1) broke = ResolveMatches(a, b);
  // The call stands before the || so that the full search runs even when the move has already
  // broken something.
  if (_settle_check && !_chips->IsGeneratingChips()) broke = ResolveMatches(-1, -1) || broke;
  if (broke) {
    const std::vector<std::string>& sounds = CGameField::Settings().fall_sounds;
    // The cascade picks the sound and stays on the last one: with three sounds, cascades 0, 1, 2
    // and 5 play entries 0, 1, 2 and 2.
    if (!sounds.empty() && engine::media.IsAlive())
      engine::media->QueueSound(sounds[std::min<size_t>(static_cast<size_t>(_cascade), sounds.size() - 1)]);
    // A move that breaks lines while an earlier sequence is still running does not lengthen it,
    // unless a full search was due as well.
    if (_settle_check || _cascade == 0) ++_cascade;
  }
  _settle_check = false;
  // The sequence is over when nothing broke, falls or is being generated; its length then competes
  // for the record.
  if (!broke && _fall_wait == 0.0f && !_chips->IsGeneratingChips()) {
    _statistics.max_fall_sequence = std::max(_statistics.max_fall_sequence, _cascade);
    _cascade = 0;
  }
  return broke;
}

// With a = -1 the search has no move, and prizes are not looked for. The lists cells and records
// work together: cells names the cells hit, and records, indexed by cell number, holds how many
// hits each takes.
bool ChipsFieldDriver::ResolveMatches(int a, int b) {
  std::vector<CellMatchRecord> records;
  std::vector<int> cells;
  std::vector<MatchGroup> groups;
  std::vector<ParallelLine> lines;
  _chips->FindMatches(a, b, records, cells, groups, lines);
  if (a != -1) _chips->FindPrizes(a, b, records, groups, _match_series, _prizes);
  const bool from_move = a != -1;
  for (const int cell : cells) {
    const CellMatchRecord& record = records[static_cast<size_t>(cell)];
    if (!record.IsEmpty()) BreakCell(cell, record.count, from_move);
  }
  for (const MatchGroup& group : groups)
    if (!group.cells.empty()) _statistics.AddMatch(static_cast<int>(group.cells.size()), 0);
  return !cells.empty();
}

// Locks use up hits before the chip does. With two hits and one lock, the first opens the lock and
// the second kills the chip; with a single hit the chip survives.
void ChipsFieldDriver::BreakCell(int cell, int hits, bool from_move) {
  CChipsField::Cell* c = _chips->GetCell(cell);
  if (!c || !c->_chip || hits <= 0) return;
  while (hits > 0 && c->_chip && c->_chip->IsLocked()) {
    _chips->BreakLockAt(cell, true);
    --hits;
  }
  if (hits <= 0 || !_chips->IsChipReady(cell)) return;
  const bool puzzle_ball = c->_chip->GetKind() == CHIP_KIND_PUZZLE_BALL;
  const CLevelDepot* level = GetLevelDepot();
  // A puzzle ball has power only when the player's move broke it; broken by a cascade it has 0 and
  // is counted as evaded.
  const int power = puzzle_ball && from_move && level ? level->_puzzle_ball_power : 0;
  _chips->SetChipState(cell, DEAD, true);
  if (puzzle_ball && power == 0) _statistics.lock_statistics.n_puzzle_chips_evaded += 1;
  const int broken = std::min(_tiles->GetPuzzleCount(cell), hits);
  // Breaking and adding layers are settled as one difference. Two hits on a tile of three layers
  // with power 0 give -2, so two layers go; one hit on a single layer with power 3 gives +2, so
  // two are added.
  const int change = power - broken;
  if (change < 0)
    _tiles->BreakPuzzles(cell, -change, true);
  else if (change > 0)
    _tiles->AddPuzzles(cell, change);
}

// Also false before the first Load. After a Step that found a reason for gravity _dirty is still
// set, so rest takes at least one more frame.
bool ChipsFieldDriver::IsAtRest() const {
  return _loaded && _fall_wait == 0.0f && !_dirty && !_settle_check && !_swap.IsValid() && _chips->IsStable();
}

// Steps before it asks, so a field already at rest still plays one frame; with max_frames 0 it
// just reports.
bool ChipsFieldDriver::StepUntilRest(float dt, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    Step(dt);
    if (IsAtRest()) return true;
  }
  return IsAtRest();
}

std::vector<std::pair<int, int>> ChipsFieldDriver::AvailableMoves() {
  std::vector<std::pair<int, int>> moves;
  if (!_loaded || _chips->GetMoveCount() == 0) return moves;
  const std::vector<int>& bits = _chips->GetMoveBits();
  const int width = _chips->GetWidth();
  for (int i = 0; i < static_cast<int>(bits.size()); ++i) {
    // Bit 1 is a move to the right and bit 2 a move down. On a board 8 wide, cell 10 with the
    // value 3 gives (10, 11) and (10, 18).
    if (bits[static_cast<size_t>(i)] & 1) moves.emplace_back(i, i + 1);
    if (bits[static_cast<size_t>(i)] & 2) moves.emplace_back(i, i + width);
  }
  return moves;
}

bool ChipsFieldDriver::PickMove(int& a, int& b) {
  const std::vector<std::pair<int, int>> moves = AvailableMoves();
  if (moves.empty()) return false;
  // The distribution includes its upper bound, hence size - 1; the empty check above keeps that
  // from wrapping. a gets the cell and b its right or lower neighbour.
  const auto& move = moves[std::uniform_int_distribution<size_t>(0, moves.size() - 1)(_pick)];
  a = move.first;
  b = move.second;
  return true;
}

LevelData ChipsFieldDriver::BoardData() const {
  LevelData data;
  data.width = _chips->GetWidth();
  data.height = _chips->GetHeight();
  for (int i = 0; i < _chips->GetCellCount(); ++i) {
    // Cells without a tile are left out, so a position in data.cells is not a cell number; x and y
    // are what identify the cell.
    if (!_tiles->HasTile(i)) continue;
    LevelCellData cell;
    cell.x = i % data.width;
    cell.y = i / data.width;
    _tiles->WriteTile(i, cell.tile);
    _chips->WriteBall(i, cell.ball);
    data.cells.push_back(cell);
  }
  return data;
}

std::string ChipsFieldDriver::BoardString() const {
  const LevelData data = BoardData();
  std::vector<std::string> tokens(static_cast<size_t>(_chips->GetCellCount()), "..");
  // Turns x and y back into the cell number: (2, 1) on a board 8 wide is token 10.
  for (const LevelCellData& cell : data.cells)
    tokens[static_cast<size_t>(cell.x + cell.y * data.width)] = BoardToken(cell);
  std::string line;
  for (const std::string& token : tokens) {
    if (!line.empty()) line += ' ';
    line += token;
  }
  return line;
}

// The alias is joined outside the buffer, so its length is not limited by it.
void ChipsFieldDriver::AddExplosion(float x, float y, const std::string& alias, float scale) {
  char text[96];
  std::snprintf(text, sizeof text, " at %.1f %.1f x%g", x, y, scale);
  _explosions.push_back(alias + text);
}

void ChipsFieldDriver::AddExplosionAtCell(int cell, const std::string& alias, float scale) {
  // An empty alias or a cell off the board records nothing, unlike AddExplosion, which records
  // whatever it is given.
  if (alias.empty() || cell < 0 || cell >= _chips->GetCellCount()) return;
  char text[64];
  std::snprintf(text, sizeof text, " at cell %d x%g", cell, scale);
  _explosions.push_back(alias + text);
}

}  // namespace zant::gamedata
