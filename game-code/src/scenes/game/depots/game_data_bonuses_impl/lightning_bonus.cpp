/*
 * Activate has cells chosen and gives each strike a random start delay; Update then takes every
 * strike through WAITING, STRIKING and DONE independently of the others. One timer per strike
 * serves two waits in turn, first the start delay and then the delay between the start of the
 * effect and the breaking of the chip. The bonus finishes in the first update that leaves no
 * strike running.
 */
#include "scenes/game/depots/game_data_bonuses_impl/lightning_bonus.h"

#include <algorithm>

#include "core/random.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/depot_xml.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_settings.h"
#include "scenes/game/depots/game_data_bonuses_impl/strike_selection.h"
#include "scenes/game/depots/game_data_level.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

CLightningBonus::CLightningBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value),
      _expl_alias(element.GetAttribute("expl_alias")),
      _total_kills(element.GetAttributeInt("total_kills", 10)),
      _puzzle_kills(element.GetAttributeInt("puzzle_kills", 1)),
      _start_disperse(ReadBonusFloat(element, "start_disperse", 1.0f)),
      _expl_offset(element.GetAttributeVec2("expl_offset", zant::core::vec2())),
      _hit_delay_ms(ReadBonusMs(element, "hit_delay", 0.0f)) {}

CLightningBonus::CLightningBonus(const CLightningBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source),
      IStrikingBonus(),
      _expl_alias(prototype._expl_alias),
      _total_kills(prototype._total_kills),
      _puzzle_kills(prototype._puzzle_kills),
      _start_disperse(prototype._start_disperse),
      _expl_offset(prototype._expl_offset),
      _hit_delay_ms(prototype._hit_delay_ms) {}

CLightningBonus::~CLightningBonus() = default;

bool CLightningBonus::Activate(int /*cell*/) {
  const CLevelDepot* level = GetLevelDepot();
  const int cell_count = level ? static_cast<int>(level->_cell_count) : 0;
  ChooseStrikes(*_data_source, cell_count, _total_kills, _puzzle_kills, _strikes,
                [this](StrikeRecord& strike, int cell) { StartStrike(strike, cell); });
  return true;
}

void CLightningBonus::StartStrike(StrikeRecord& strike, int cell) {
  strike.cell = cell;
  strike.state = StrikeRecord::WAITING;
  const float delay = zant::core::RandomFloat(0.0f, _start_disperse);
  // The timer runs from here, so start delays count from activation. A negative value is raised to
  // 0 because the unsigned cast would turn it into a huge delay.
  strike.timer.Restart(static_cast<uint32_t>(std::max(SecondsToMs(delay, "Lightning start delay"), 0)));
  strike.emitter.reset();
  const CLevelDepot* level = GetLevelDepot();
  if (!level || !zant::engine::particles.Get()) return;
  const zant::core::vec2 at = level->GetCellCenter(static_cast<unsigned>(cell)) + _expl_offset;
  // The emitter is made now but is neither updated nor drawn by this class until the strike leaves
  // WAITING.
  strike.emitter = zant::engine::particles->CreateEmitter(_expl_alias.c_str(), at.x, at.y, true);
}

void CLightningBonus::Update(float seconds) {
  if (!IsActive()) return;
  bool running = false;
  for (StrikeRecord& strike : _strikes) {
    if (strike.state == StrikeRecord::WAITING && strike.timer.IsExpired()) {
      // The expired timer is reused for the hit delay: a start delay of 300 ms and a hit delay of
      // 200 ms break the chip after about 500 ms. The expiry is looked at in the other branch, so
      // even a hit delay of 0 breaks the chip one update later at the earliest.
      strike.timer.Restart(static_cast<uint32_t>(std::max(_hit_delay_ms, 0)));
      strike.state = StrikeRecord::STRIKING;
    } else if (strike.state == StrikeRecord::STRIKING) {
      const bool emitting = strike.emitter && strike.emitter->IsEmitting();
      if (emitting) strike.emitter->Update(seconds);
      if (strike.timer.IsExpired()) {
        _data_source->DestroyCells(strike.cell, 1, false);
        // The stopped timer records that the hit has been made; the test below relies on it.
        strike.timer.Stop();
      }
      // Both halves must be over, in whichever order they end: a short effect still waits for its
      // hit, and a long one plays on after the chip is broken. Emission is asked for again because
      // the Update above may have ended it. A missing emitter counts as ended.
      if (!(strike.emitter && strike.emitter->IsEmitting()) && strike.timer.IsStopped())
        strike.state = StrikeRecord::DONE;
    }
    // IDLE records do not hold the bonus open, and with no strikes at all the first update
    // finishes it.
    if (strike.state != StrikeRecord::IDLE && strike.state != StrikeRecord::DONE) running = true;
  }
  if (!running) ABonus::Finish();
}

void CLightningBonus::Render(int layer) {
  if (layer != _render_layer) return;
  for (StrikeRecord& strike : _strikes)
    if (strike.state == StrikeRecord::STRIKING && strike.emitter) strike.emitter->Render();
}

std::vector<int> CLightningBonus::GetStrikeCells() const {
  std::vector<int> cells;
  cells.reserve(_strikes.size());
  for (const StrikeRecord& strike : _strikes) cells.push_back(strike.cell);
  return cells;
}

std::shared_ptr<IBonus> CLightningBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CLightningBonus>(*this, data_source);
}
