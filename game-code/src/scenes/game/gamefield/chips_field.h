// The chips layer of the game field: one record per cell of the level field with its chip,
// the chip's lock, the cell's freeze layers or cover and its delays. It loads them from
// the level's Field element, writes them back as Ball records, advances them every frame,
// draws them, and answers the field's, the bonuses' and the hints' questions. Its rules
// are split by concern: cells, load and write (chips_field.cpp); lines, moves and prizes
// (chips_field_matches.cpp); falling, refill and chip moves (chips_field_falling.cpp).
//
// Cell index = column + row x width, row 0 at the top; a horizontal step never leaves its
// row. Every operation that takes a cell index does nothing, or answers false or 0,
// outside the field.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/timer.h"
#include "core/vec2.h"
#include "scenes/game/depots/hint_arrow_data.h"
#include "scenes/game/gamefield/chips_field_settings.h"
#include "scenes/game/gamefield/freeze_field_object.h"

namespace zant {
class AEffect;
class AGfxObject;
class CXmlNode;
}  // namespace zant

class CChip;
struct LockStatistics;
struct LevelBallData;
struct CellMatchRecord;
struct MatchGroup;
struct ParallelLine;
struct PrizeChip;
struct HintMove;

// Ordered by (distance, lower index, higher index): a move found from both cells is kept once.
using HintMoveList = std::set<HintMove>;
// Chip type -> consecutive swaps that made a line of that type; the game field's.
using MatchSeries = std::map<int, int>;

class CChipsField {
public:
  enum CellState : int {
    CELL_INACTIVE = 0,  // never holds a chip
    CELL_EMPTY = 1,
    CELL_WAITING = 2,  // its chip flew away; free when the countdown runs out
    CELL_FROZEN = 3,
    CELL_THAWING = 4,   // its last layer broke; free when the countdown runs out
    CELL_OCCUPIED = 5,  // a chip at rest, appearing, selected or landing
    CELL_MOVING = 7,    // its chip moves towards the centre
    CELL_DYING = 8,
  };

  // What Cell::Update reports; UpdateCells ORs them.
  enum CellFlag : int {
    CELL_FLAG_FREED = 1,
    CELL_FLAG_OPEN_COLUMN = 2,
    CELL_FLAG_APPEARED = 4,
    CELL_FLAG_COUNTDOWN = 8,
  };

  struct Cell {
    Cell();

    void Init(int index, bool active, bool generator, int freeze, bool disable);
    // CellFlag bits.
    int Update(float dt);
    void BreakFreeze(bool animate);
    void BreakCover();
    // Runs the countdown (from now when stopped, on when running) over seconds.
    void StartCountdown(float seconds);
    bool IsCountdownExpired() const;

    // --- Falling and moves ---
    void SwapWith(Cell& other, bool animate, int mode, float time);
    bool StartChipMove(int mode, float time);
    // row and bottom_row: the cell's row and the lowest row of the landing.
    void LandChip(int row, int bottom_row);

    int _index = -1;
    zant::core::vec2 _center;
    int _cell_state = CELL_INACTIVE;
    bool _open = false;
    bool _generator = false;
    std::shared_ptr<CChip> _chip;
    bool _placed = false;
    CFreezeFieldObject _freeze;  // type: layers left, 0 the cover, -1 nothing
    int _freeze_count = 0;
    bool _disabled = false;
    zant::core::timer _countdown;
  };

  // statistics: the level's lock block; not owned, may be null.
  explicit CChipsField(LockStatistics* statistics);
  virtual ~CChipsField();

  virtual bool IsCellPlaced(int index) const;
  // 0 without a chip: type 0 is also the line search's "no type yet".
  virtual int GetChipType(int index) const;

  // --- Settings ---
  // The Common element of game_settings.xml; absent attributes keep their current value.
  static void LoadSettings(const zant::CXmlNode& common);
  static const ChipsFieldSettings& Settings() { return s_settings; }
  // Back to the defaults (fixtures).
  static void ResetSettings() { s_settings = ChipsFieldSettings(); }

  // --- Cells, load and write ---
  // The Level element (the Field element's parent). fresh: a level started anew rather
  // than resumed from its saved text.
  void Load(const zant::CXmlNode& level, bool fresh);
  // The cell's Ball record as a saved level keeps it.
  void WriteBall(int index, LevelBallData& out) const;

  bool HasChip(int index) const;
  // A chip in an open, occupied cell.
  bool IsChipReady(int index) const;
  bool IsMatchable(int index) const;
  bool IsSwappable(int index) const;
  bool IsMultiBall(int index) const;
  bool IsPrizeBall(int index) const;
  bool IsStable() const;
  bool IsGeneratingChips() const;
  bool IsTypeUsable(int type) const;
  int GetBonusBallResource() const;
  HintArrowData FindFirstFrozenCell() const;
  HintArrowData FindFirstLockedCell(int lock_count) const;
  HintArrowData FindNearestChipOfType(int type) const;
  // Kind 1 chip, 2 lock (when locked), 3 freeze, 4 all three.
  void CollectCellSprites(int index, std::vector<std::shared_ptr<zant::AGfxObject>>& out, int kind) const;

  void UpdateCells(float dt);
  void BreakFreezesByFalls();
  void SetChipState(int index, int state, bool animate);
  void BreakLockAt(int index, bool animate);
  bool CreateChip(int cell, int type, int lock, int fall_count, float fade_time);
  void MoveAll(const zant::core::vec2& offset);
  void RefreshChipTypes();
  void Render();

  bool IsInField(int index) const { return index >= 0 && index < static_cast<int>(_cells.size()); }
  int GetWidth() const { return _width; }
  int GetHeight() const { return _height; }
  int GetCellCount() const { return static_cast<int>(_cells.size()); }
  // Null outside the field.
  const Cell* GetCell(int index) const { return IsInField(index) ? &_cells[index] : nullptr; }
  Cell* GetCell(int index) { return IsInField(index) ? &_cells[index] : nullptr; }
  const std::vector<Cell>& GetCells() const { return _cells; }
  const std::vector<int>& GetGenerators() const { return _generators; }
  const std::vector<int>& GetFrozen() const { return _frozen; }
  // The level's chip types, in the level's order.
  const std::vector<int>& GetLevelTypes() const { return _level_types; }
  bool IsMovesDirty() const { return _moves_dirty; }
  bool IsHintDirty() const { return _hint_dirty; }
  bool WasEmptied() const { return _emptied; }
  bool IsCountdownDone() const { return _countdown_done; }
  bool IsBusy() const { return _busy; }
  void SetBusy(bool busy) { _busy = busy; }
  bool IsTypesDirty() const { return _types_dirty; }
  void MarkDirty() { _hint_dirty = _moves_dirty = true; }

  // --- Matches, moves and prizes ---
  // Matchable chips after the cell in the direction of step; type: the run's type, 0 none yet.
  int CountRun(int index, int step, int& type, bool first) const;
  bool HasMatchAt(int index) const;
  // a and b: the swapped cells, or values outside the field for a search of the whole field.
  void FindMatches(int a, int b, std::vector<CellMatchRecord>& records, std::vector<int>& cells,
                   std::vector<MatchGroup>& groups, std::vector<ParallelLine>& lines);
  void FindPrizes(int a, int b, const std::vector<CellMatchRecord>& records, const std::vector<MatchGroup>& groups,
                  MatchSeries& series, std::vector<PrizeChip>& prizes) const;
  // Creates what it can; the rest stays in the list.
  void ApplyPrizes(std::vector<PrizeChip>& prizes);
  int GetMoveCount();
  void CountMoves();
  // Bits per cell: 1 right, 2 below, 4 left, 8 above.
  const std::vector<int>& GetMoveBits() const { return _move_bits; }
  std::shared_ptr<HintMoveList> FindHintMoves(int cell);
  void EnsureMinMoves(int missing);

  // --- Falling, refill and chip moves ---
  bool StartSwap(int a, int b, bool forward);
  bool SwapCells(int a, int b);
  bool FallColumn(int column, bool instant);
  bool SlideDiagonal(int column, bool instant);
  // -1 left, +1 right, 0 neither.
  int ChooseSlideDirection(int cell);
  bool ApplyGravity();
  bool RefillGenerators(bool instant);
  void CreateChipAtGenerator(int cell, bool instant);
  void FillInitially();
  void LandChips();

private:
  // --- Cells, load and write: private helpers ---
  void AddStateEffect(Cell& cell, const std::shared_ptr<zant::AEffect>& effect);
  void OpenColumn(int index);
  HintArrowData CellHint(int index, bool with_sprites) const;

  // --- Matches, moves and prizes: private helpers ---
  void CollectMatchesAt(int cell, std::vector<CellMatchRecord>& records, std::vector<int>& cells,
                        std::vector<MatchGroup>& groups, std::vector<char>& visited);
  void FindParallelLines(int a, int b, const std::vector<CellMatchRecord>& records,
                         std::vector<ParallelLine>& lines) const;
  void CollectRun(int cell, int step, int type, std::vector<int>& out) const;
  void AddLineMoves(int c, int column, int row, int n, int step, HintMoveList& list) const;

  // --- Falling, refill and chip moves: private helpers ---
  // Empty and open: a falling chip may enter.
  bool IsCellFree(int index) const;
  // Occupied by an unlocked chip whose cell is not counting down.
  bool CanChipFall(int index) const;
  // The chip of from to the free cell to, one fall long.
  void MoveChipDown(int from, int to, bool instant);
  // One round of instant falls, slides and refills; whether anything moved or appeared.
  bool SettleInstantly();
  // Drops every chip in a line at once, in index order; whether any went.
  bool RemoveReadyLines();
  // Gives each chip still in a line the first level type that ends it.
  void RecolourReadyLines();

  static ChipsFieldSettings s_settings;

  std::vector<Cell> _cells;
  std::vector<int> _generators;
  std::vector<int> _frozen;
  LockStatistics* _statistics;
  std::vector<int> _move_bits;
  int _move_count = 0;
  bool _moves_dirty = true;
  bool _hint_dirty = true;
  bool _emptied = false;
  bool _countdown_done = false;
  bool _busy = false;
  bool _types_dirty = true;
  int _width = 0;
  int _height = 0;
  std::vector<int> _level_types;  // as the level depot lists them at load
};
