/*
 * Destroys a series of cell patterns around one target, one pattern per stage. Activate runs stage
 * 0 itself and starts a timer; each time that expires, Update runs the next stage and restarts it.
 * Asking for a stage past the last is what ends the bonus, so it stays active, and busy, for one
 * more delay after the last pattern.
 */
#include "scenes/game/depots/game_data_bonuses_impl/phoenix_bonus.h"

#include "objects/AEmitter.h"
#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_settings.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_shape_cell.h"
#include "scenes/game/depots/game_data_level.h"
#include "systems/ICursor.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

CPhoenixBonus::CPhoenixBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value),
      _expl_alias(element.GetAttribute("expl_alias")),
      _stage_delay_ms(ReadBonusMs(element, "stage_delay", 0.0f)) {
  zant::CXmlNode shape = element.GetChild("Shapes").GetChild("Shape");
  // MoveToNextSibling advances shape itself, so the stages follow the order of the elements.
  // Without a Shape child the list stays empty.
  for (bool more = shape.IsValid(); more; more = shape.MoveToNextSibling("Shape")) {
    _stages.emplace_back();
    LoadCellPowerList(shape, _stages.back());
  }
}

CPhoenixBonus::CPhoenixBonus(const CPhoenixBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source),
      _expl_alias(prototype._expl_alias),
      _stages(prototype._stages),
      _stage_delay_ms(prototype._stage_delay_ms) {}

CPhoenixBonus::~CPhoenixBonus() = default;

bool CPhoenixBonus::CanApplyAt(int cell) { return _data_source && IsBonusCellReady(*_data_source, cell); }

// Cells are tested when their stage runs, so the test sees what earlier stages have changed. The
// result only tells whether the stage exists: a stage with no ready cell still returns true and
// takes up its delay.
bool CPhoenixBonus::RunStage(int stage) {
  if (stage < 0 || stage >= static_cast<int>(_stages.size())) return false;
  for (const CellPower& entry : _stages[static_cast<size_t>(stage)]) {
    const int cell = BonusShapeCell(_target, entry);
    if (IsBonusCellReady(*_data_source, cell)) _data_source->DestroyCells(cell, entry.power, false);
  }
  return true;
}

bool CPhoenixBonus::Activate(int cell) {
  _target = cell;
  _stage = 0;
  RunStage(0);
  // With three stages and a delay of 200 ms, the patterns break at about 0, 200 and 400 ms and the
  // bonus ends at about 600 ms. A negative delay counts as 0, since the unsigned cast would make
  // it huge.
  _stage_timer.Restart(static_cast<uint32_t>(_stage_delay_ms > 0 ? _stage_delay_ms : 0));
  _emitter.reset();
  const CLevelDepot* level = GetLevelDepot();
  if (level && zant::engine::particles.Get()) {
    const zant::core::vec2 at = level->GetCellCenter(static_cast<unsigned>(cell));
    _emitter = zant::engine::particles->CreateEmitter(_expl_alias.c_str(), at.x, at.y, true);
  }
  if (zant::engine::cursor.Get()) zant::engine::cursor->RestoreDefaultCursor();
  return true;
}

void CPhoenixBonus::Update(float seconds) {
  if (!IsActive()) return;
  if (_emitter) _emitter->Update(seconds);
  // At most one stage runs per update, and the next delay counts from that update, so a long frame
  // pushes later stages back instead of running several together.
  if (!_stage_timer.IsExpired()) return;
  ++_stage;
  if (!RunStage(_stage)) {
    _emitter.reset();
    ABonus::Finish();
    return;
  }
  _stage_timer.Restart(static_cast<uint32_t>(_stage_delay_ms > 0 ? _stage_delay_ms : 0));
}

void CPhoenixBonus::Render(int layer) {
  if (layer == _render_layer && _emitter) _emitter->Render();
}

// Clearing first leaves the list empty when the bonus cannot be applied. Cells are tested against
// the field as it is now, while the stages test again when they run.
void CPhoenixBonus::GetAffectedCells(int cell, std::vector<int>& cells) {
  cells.clear();
  if (!CanApply(cell)) return;
  for (const std::vector<CellPower>& stage : _stages)
    for (const CellPower& entry : stage) {
      const int shape_cell = BonusShapeCell(cell, entry);
      if (IsBonusCellReady(*_data_source, shape_cell)) cells.push_back(shape_cell);
    }
}

std::shared_ptr<IBonus> CPhoenixBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CPhoenixBonus>(*this, data_source);
}
