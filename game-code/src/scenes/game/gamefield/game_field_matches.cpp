// The game field's match processing and scoring.
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/move_stat_data.h"

void MoveStatData::AddMatch(int /*length*/, int /*chip_type*/) {}

bool CGameField::ProcessMatches(CellPair /*move*/) { return false; }
bool CGameField::ResolveMatches(CellPair /*move*/, MoveStatData& /*record*/) { return false; }
bool CGameField::BreakCell(int /*cell*/, int /*hits*/, bool /*score*/, const CellMatchRecord* /*record*/,
                           bool /*from_move*/) {
  return false;
}
void CGameField::AddChipGain(const ChipDesc& /*desc*/, bool /*flies*/, int /*count*/, int& /*shown*/, int& /*flying*/) {
}
void CGameField::ShowNumber(const ScoreFlyingCompoundDesc& /*settings*/, float /*x*/, float /*y*/, int /*value*/) {}
void CGameField::ShowMatchNumbers(CellPair /*move*/, const std::vector<CellMatchRecord>& /*records*/,
                                  const std::vector<MatchGroup>& /*groups*/,
                                  const std::vector<ParallelLine>& /*lines*/) {}
void CGameField::FlyBonusChip(int /*cell*/, int /*amount*/, float /*delay*/) {}
bool CGameField::KillRandomChips(MoveStatData& /*record*/, int /*count*/) { return false; }
bool CGameField::BreakAllPrizeBalls() { return false; }
void CGameField::UpdateBonusChipsFly() {}
bool CGameField::IsResourceFull(int /*resource*/) const { return false; }
bool CGameField::DestroyCells(int cell, int hits, bool score) { return BreakCell(cell, hits, score, nullptr, false); }
