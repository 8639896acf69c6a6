/*
 * Runs in two phases. Activate starts a splash emitter and has cells chosen for blasts, each with
 * a random delay on a paused timer; Update advances the splash alone until it stops emitting, then
 * lets the timers run. From there each blast goes by itself from WAITING to STRIKING, destroying
 * its pattern of cells on the way, and to DONE once its emitter has ended. The bonus finishes in
 * the first update that leaves no blast running.
 */
#include "scenes/game/depots/game_data_bonuses_impl/last_chance_bonus.h"

#include <algorithm>

#include "core/random.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_settings.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_shape_cell.h"
#include "scenes/game/depots/game_data_level.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

CLastChanceBonus::CLastChanceBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value),
      _splash_alias(element.GetChild("Splash").GetAttribute("emitter")),
      _splash_position(element.GetChild("Splash").GetAttributeVec2("offset", zant::core::vec2())),
      _expl_alias(element.GetAttribute("expl_alias")),
      _total_kills(element.GetAttributeInt("total_kills", 10)),
      _puzzle_kills(element.GetAttributeInt("puzzle_kills", 1)),
      _start_disperse(ReadBonusFloat(element, "start_disperse", 1.0f)),
      _expl_offset(element.GetAttributeVec2("expl_offset", zant::core::vec2())) {
  LoadCellPowerList(element.GetChild("Shape"), _shape);
}

CLastChanceBonus::CLastChanceBonus(const CLastChanceBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source),
      IStrikingBonus(),
      _splash_alias(prototype._splash_alias),
      _splash_position(prototype._splash_position),
      _expl_alias(prototype._expl_alias),
      _total_kills(prototype._total_kills),
      _puzzle_kills(prototype._puzzle_kills),
      _start_disperse(prototype._start_disperse),
      _expl_offset(prototype._expl_offset),
      _shape(prototype._shape) {}

CLastChanceBonus::~CLastChanceBonus() = default;

bool CLastChanceBonus::Activate(int /*cell*/) {
  _splash.reset();
  if (zant::engine::particles.Get())
    _splash =
        zant::engine::particles->CreateEmitter(_splash_alias.c_str(), _splash_position.x, _splash_position.y, true);
  // A splash that could not be made counts as one that has ended: the blasts resume in the
  // first update instead of waiting for ever (and holding off every other bonus).
  _splashing = true;
  const CLevelDepot* level = GetLevelDepot();
  const int cell_count = level ? static_cast<int>(level->_cell_count) : 0;
  // The callback turns a chosen record into a waiting blast. With no level the choice is made over
  // 0 cells.
  ChooseStrikes(*_data_source, cell_count, _total_kills, _puzzle_kills, _blasts,
                [this](StrikeRecord& blast, int cell) { StartBlast(blast, cell); });
  return true;
}

void CLastChanceBonus::StartBlast(StrikeRecord& blast, int cell) {
  blast.cell = cell;
  blast.state = StrikeRecord::WAITING;
  const float delay = zant::core::RandomFloat(0.0f, _start_disperse);
  // The clamp matters because the timer takes an unsigned value: a delay of -1 ms would become
  // 4294967295 ms, and Update would wait on that blast for weeks.
  blast.timer.Restart(static_cast<uint32_t>(std::max(SecondsToMs(delay, "LastChance start delay"), 0)));
  // Paused so that the delay counts from the end of the splash. With a 2 s splash and a delay of
  // 0.4 s the blast comes about 2.4 s after activation.
  blast.timer.Pause();
  blast.emitter.reset();
  const CLevelDepot* level = GetLevelDepot();
  // A blast without an emitter stays valid: it still destroys its cells and is DONE in the update
  // after that.
  if (!level || !zant::engine::particles.Get()) return;
  const zant::core::vec2 at = level->GetCellCenter(static_cast<unsigned>(cell)) + _expl_offset;
  blast.emitter = zant::engine::particles->CreateEmitter(_expl_alias.c_str(), at.x, at.y, true);
}

// Each cell of the pattern is tested at the moment of the blast, not when the target was chosen,
// so the test sees the field as it is after the blasts before it. Cells that are not ready, or
// that the prize test rules out, are skipped one by one; the rest of the pattern still breaks.
void CLastChanceBonus::BlowUp(const StrikeRecord& blast) {
  for (const CellPower& entry : _shape) {
    const int cell = BonusShapeCell(blast.cell, entry);
    if (IsBonusCellReadyNotPrize(*_data_source, cell)) _data_source->DestroyCells(cell, entry.power, false);
  }
}

void CLastChanceBonus::Update(float seconds) {
  if (!IsActive()) return;
  if (_splashing) {
    if (_splash && _splash->IsEmitting()) {
      _splash->Update(seconds);
      return;
    }
    _splash.reset();
    _splashing = false;
    // There is no return after this, so a blast with a very short delay can go off in the same
    // update that ends the splash.
    for (StrikeRecord& blast : _blasts)
      if (blast.timer.IsPaused()) blast.timer.Run();
  }
  bool running = false;
  for (StrikeRecord& blast : _blasts) {
    if (blast.state == StrikeRecord::WAITING && blast.timer.IsExpired()) {
      BlowUp(blast);
      blast.state = StrikeRecord::STRIKING;
    } else if (blast.state == StrikeRecord::STRIKING) {
      if (blast.emitter && blast.emitter->IsEmitting())
        blast.emitter->Update(seconds);
      else
        blast.state = StrikeRecord::DONE;
    }
    // Tested after the state changes above, so a blast that has just become DONE no longer holds
    // the bonus open. IDLE records do not count either, and an empty list finishes at once.
    if (blast.state != StrikeRecord::IDLE && blast.state != StrikeRecord::DONE) running = true;
  }
  if (!running) ABonus::Finish();
}

void CLastChanceBonus::Render(int layer) {
  if (layer != _render_layer) return;
  if (_splash && _splash->IsEmitting()) {
    _splash->Render();
    return;
  }
  for (StrikeRecord& blast : _blasts)
    if (blast.state == StrikeRecord::STRIKING && blast.emitter) blast.emitter->Render();
}

std::vector<int> CLastChanceBonus::GetStrikeCells() const {
  std::vector<int> cells;
  cells.reserve(_blasts.size());
  for (const StrikeRecord& blast : _blasts) cells.push_back(blast.cell);
  return cells;
}

std::shared_ptr<IBonus> CLastChanceBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CLastChanceBonus>(*this, data_source);
}
