// The game field's input and swapping.
#include "scenes/game/gamefield/game_field.h"

void CGameField::OnLeftDown() {}
void CGameField::OnLeftUp() {}
void CGameField::OnRightDown() {}
void CGameField::UpdateHover() {}
void CGameField::BeginSwap(int /*cell*/) {}
CellPair CGameField::CompleteSwap(CellSwap& /*swap*/) { return {-1, -1}; }
bool CGameField::AreNeighbours(int /*a*/, int /*b*/) const { return false; }
bool CGameField::CanSelectCell(int /*cell*/) const { return false; }
bool CGameField::BreakIfPrizeBall(int /*cell*/) { return false; }
void CGameField::ShowBonusTarget(int /*cell*/) {}
int CGameField::CellUnderMouse() const { return -1; }
