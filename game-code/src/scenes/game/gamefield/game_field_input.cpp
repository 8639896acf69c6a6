// The game field's input and swapping: clicks, drags and right clicks select chips and
// start swaps, a swap that makes no line goes back, and the marks follow the mouse.
#include <algorithm>

#include "kernel/kernel.h"
#include "scenes/game/bonus_stat_data.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/move_stat_data.h"

// Gives -1 when there is no level or no mouse. OnLeftDown and UpdateHover hand that value on
// unfiltered, so the chip and bonus queries they call have to cope with a cell of -1.
int CGameField::CellUnderMouse() const {
  const CLevelDepot* level = GetLevelDepot();
  if (!level || !zant::kernel::mouse.Get()) return -1;
  const zant::core::vec2 at = zant::kernel::mouse->GetPosition();
  return level->GetCellAt(at.x, at.y);
}

// Cells are numbered row by row, so a difference of 1 is not enough. In a field 8 wide, cells 7
// and 8 differ by 1 but lie in rows 0 and 1, and the row test rejects them. Cells 7 and 15 differ
// by the width and are neighbours.
bool CGameField::AreNeighbours(int a, int b) const {
  const int width = _chips.GetWidth();
  if (width <= 0 || !_chips.IsInField(a) || !_chips.IsInField(b)) return false;
  if ((b == a + 1 || a == b + 1) && a / width == b / width) return true;
  return b == a + width || b == a - width;
}

// While a bonus is active, the cells gathered by the last ShowBonusTarget, its centre included,
// cannot be selected or swapped.
bool CGameField::CanSelectCell(int cell) const {
  if (!_chips.IsSwappable(cell)) return false;
  if (!_bonus_selection.HasActive()) return true;
  return std::find(_bonus_cells.begin(), _bonus_cells.end(), cell) == _bonus_cells.end();
}

void CGameField::OnLeftDown() {
  // A waiting swap blocks new presses. That keeps at most one swap running and one queued; with no
  // selection made meanwhile, BeginSwap cannot overwrite the queued one.
  if (_queued_swap.IsValid() || !_input_enabled) return;
  _button_held = true;
  _deselect_on_release = false;
  const int cell = CellUnderMouse();

  // An armed bonus takes the press entirely: even a cell it cannot be applied to never falls
  // through to chip selection.
  if (_bonus_selection.IsArmed()) {
    if (!_bonus_selection.CanApplyAt(cell)) return;
    BonusStatData use;
    use.bonus_type = _bonus_selection.GetArmedIndex() + kFirstBonusValue;
    use.time = _statistics.time;
    _statistics.AddBonusUse(use);
    _bonus_selection.ApplyAt(cell);
    return;
  }

  const int selected = _selection_mark.GetCell();
  // Pressing a selected prize ball a second time sets it off in place. This test must come before
  // the unselect branch below, which matches the same cell.
  if (selected != -1 && selected == cell && _chips.IsPrizeBall(cell)) {
    _chips.SetChipState(cell, DEFAULT, false);
    _selection_mark.Clear();
    BreakIfPrizeBall(cell);
    _moved_this_frame = true;
    return;
  }
  if (selected != -1 && AreNeighbours(selected, cell) && CanSelectCell(cell)) {
    BeginSwap(cell);
    return;
  }
  if (selected != -1) {
    // A second press on the selected chip unselects it on the release.
    if (selected == cell) {
      _deselect_on_release = true;
      return;
    }
    // The mark stays where it is: a neighbour of it still swaps.
    _chips.SetChipState(selected, DEFAULT, false);
  }
  if (CanSelectCell(cell)) {
    _selection_mark.SetCell(cell);
    _chips.SetChipState(cell, SELECT, true);
  }
}

void CGameField::OnLeftUp() {
  _button_held = false;
  const int selected = _selection_mark.GetCell();
  // The release must also happen over the selected chip. Dragging off it before letting go keeps
  // the selection.
  if (_deselect_on_release && selected != -1 && CellUnderMouse() == selected) {
    _chips.SetChipState(selected, DEFAULT, false);
    _selection_mark.Clear();
  }
  _deselect_on_release = false;
}

void CGameField::OnRightDown() {
  const int selected = _selection_mark.GetCell();
  if (selected != -1) {
    _chips.SetChipState(selected, DEFAULT, false);
    _selection_mark.Clear();
  }
  _deselect_on_release = false;
}

void CGameField::UpdateHover() {
  const int cell = CellUnderMouse();
  const int selected = _selection_mark.GetCell();
  // Dragging a chip onto a neighbour swaps it.
  if (cell != -1 && _button_held && selected != -1 && AreNeighbours(selected, cell) && CanSelectCell(cell)) {
    // BeginSwap clears the selection mark, so a button that stays held cannot start the same swap
    // again in the next frame.
    BeginSwap(cell);
    _deselect_on_release = false;
  }
  if (_swap.IsValid()) {
    _move_hint.Reset();
  } else if (CanRefreshMoveHint(cell)) {
    _hovered_cell = cell;
    _move_hint.SetMoves(_chips.FindHintMoves(cell));
  }
  // Exactly one of the two marks is meant to stay up for a ready chip; a cell that fits neither
  // case falls through and clears both.
  if (_chips.IsChipReady(cell)) {
    if (_bonus_selection.IsArmed()) {
      ShowBonusTarget(cell);
      return;
    }
    if (CanSelectCell(cell)) {
      _mouse_over_mark.SetCell(cell);
      return;
    }
  }
  _bonus_over_mark.Clear();
  _mouse_over_mark.Clear();
}

void CGameField::ShowBonusTarget(int cell) {
  _bonus_cells.clear();
  _bonus_selection.GetAffectedCells(cell, _bonus_cells);
  // Moving the mark to another cell empties its extra cells, so only a mark that stays on
  // this cell takes them.
  if (_bonus_over_mark.IsSet() && _bonus_over_mark.GetCell() == cell) _bonus_over_mark.SetExtraCells(_bonus_cells);
  _bonus_over_mark.SetCell(cell);
  // The centre is added only after the extra cells went to the mark, so the mark does not get it
  // twice while CanSelectCell still finds it in the list.
  _bonus_cells.push_back(cell);
}

// Uses the running slot when it is free and the queued slot otherwise. The origin is read from the
// selection mark, so the mark must be cleared after that and not before. If the chips refuse the
// swap, the slot is emptied again and CompleteSwap has nothing to wait for.
void CGameField::BeginSwap(int cell) {
  CellSwap& swap = _swap.IsValid() ? _queued_swap : _swap;
  swap.from = _selection_mark.GetCell();
  swap.to = cell;
  swap.first_pass = true;
  _chips.SetChipState(swap.from, DEFAULT, false);
  _selection_mark.Clear();
  if (!_chips.StartSwap(swap.from, swap.to, true)) swap.Clear();
}

bool CGameField::IsCellBusy(int cell) const {
  const CChipsField::Cell* slot = _chips.GetCell(cell);
  return slot && slot->_chip && slot->_chip->IsMoving();
}

// Polled each frame until both chips stand still. The pair it returns is a real move only when a
// first pass ended with a line or a prize ball; a waiting, reverted or empty swap gives -1 for
// both cells.
CellPair CGameField::CompleteSwap(CellSwap& swap) {
  if (!swap.IsValid()) return {-1, -1};
  _move_hint.ResetCountdown();
  if (IsCellBusy(swap.from) || IsCellBusy(swap.to)) return {-1, -1};
  _chips.SetChipState(swap.from, DEFAULT, false);
  _chips.SetChipState(swap.to, DEFAULT, false);
  if (swap.first_pass && !_chips.HasMatchAt(swap.from) && !_chips.HasMatchAt(swap.to) &&
      !_chips.IsPrizeBall(swap.from) && !_chips.IsPrizeBall(swap.to)) {
    // The way back plays the mismatch sound at once.
    _chips.StartSwap(swap.from, swap.to, false);
    // The slot stays valid for the way back. With first_pass off, the next completion skips the
    // match test, so the chips cannot bounce forever.
    swap.first_pass = false;
    _match_series.clear();
    if (IFieldUserEvents* events = GetFieldUserEvents()) events->OnMove(MoveStatData(MoveStatData::KIND_WRONG_MOVE));
    return {-1, -1};
  }
  const CellPair move = swap.first_pass ? CellPair(swap.from, swap.to) : CellPair(-1, -1);
  swap.Clear();
  // The way back also marks the field dirty, although it reports no move.
  _dirty = true;
  return move;
}

bool CGameField::BreakIfPrizeBall(int cell) {
  if (!_chips.IsChipReady(cell) || !_chips.IsPrizeBall(cell)) return false;
  DestroyCells(cell, 1, true);
  return true;
}
