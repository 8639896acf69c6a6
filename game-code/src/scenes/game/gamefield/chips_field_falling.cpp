// Falling, refill and the chip moves of the chips field.
#include <vector>

#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/chips_field.h"

// Placeholders until gravity and refill land: chips jump home, nothing falls or refills.

void CChip::StartMove(int, float) {
  _chip_object.SetPosition(_home);
  if (IsLocked()) _lock_object.SetPosition(_home);
  _move_left = 0.0f;
}

void CChip::Update(float dt) {
  _chip_object.Update(dt);
  if (IsLocked()) _lock_object.Update(dt);
}

std::vector<zant::core::vec2> CChip::BuildTwistPath(const zant::core::vec2& from, const zant::core::vec2& to) {
  return {from, to};
}

void CChipsField::Cell::SwapWith(Cell& other, bool, int, float) {
  if (&other == this) return;
  std::swap(_chip, other._chip);
  std::swap(_cell_state, other._cell_state);
}

bool CChipsField::Cell::StartChipMove(int, float) { return false; }

void CChipsField::Cell::LandChip(int) {}

bool CChipsField::StartSwap(int a, int b, bool) { return IsInField(a) && IsInField(b); }

bool CChipsField::SwapCells(int a, int b) { return IsInField(a) && IsInField(b); }

bool CChipsField::FallColumn(int, bool) { return false; }

bool CChipsField::SlideDiagonal(int, bool) { return false; }

int CChipsField::ChooseSlideDirection(int) { return 0; }

bool CChipsField::ApplyGravity() { return false; }

bool CChipsField::RefillGenerators(bool) { return false; }

void CChipsField::CreateChipAtGenerator(int, bool) {}

void CChipsField::FillInitially() {}

void CChipsField::LandChips() {}
