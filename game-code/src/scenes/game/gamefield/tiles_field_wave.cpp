// The two timed looks over the tiles while a level is played: the light wave that sweeps
// the field diagonal by diagonal at random pauses (loop clock), and the glow that points
// at the last few puzzle tiles (play clock, so it waits while the level does). Every
// switch here is silent: these looks run all the time and must not fill the explosions.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/random.h"
#include "kernel/SafeLog.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/depot_xml.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/tiles_field.h"
#include "scenes/game/level_play_statistics.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace {

LightwaveSettings s_wave_settings;
LastPuzzlesGlowSettings s_glow_settings;

// A time of the wave or glow settings in whole ms; a negative one counts as 0 (a timer
// cannot wait less than nothing).
uint32_t WaveGlowMs(const zant::CXmlNode& node, const char* element, const char* name, float def) {
  const std::string where = std::string(kGameSettingsFile) + " " + element + "@" + name;
  const int ms = SecondsToMs(node.GetAttributeFloat(name, def), where.c_str());
  if (ms >= 0) return static_cast<uint32_t>(ms);
  zant::log::Warning("%s: %s '%s' is negative; it counts as 0.", kGameSettingsFile, element, name);
  return 0;
}

}  // namespace

const LightwaveSettings& CTilesField::GetLightwaveSettings() { return s_wave_settings; }

void CTilesField::SetWavePause(uint32_t ms) {
  s_wave_settings.period_min_ms = ms;
  s_wave_settings.period_max_ms = ms;
}
const LastPuzzlesGlowSettings& CTilesField::GetGlowSettings() { return s_glow_settings; }

void CTilesField::LoadWaveAndGlowSettings(const zant::CXmlNode& common) {
  LightwaveSettings wave;
  const zant::CXmlNode wave_node = common.GetChild("Lightwave");
  wave.cell_delay_ms = WaveGlowMs(wave_node, "Common/Lightwave", "cell_delay", 0.1f);
  wave.period_max_ms = WaveGlowMs(wave_node, "Common/Lightwave", "period_max", 20.0f);
  wave.period_min_ms = WaveGlowMs(wave_node, "Common/Lightwave", "period_min", 20.0f);
  // Drawn from min..max: a reversed pair would draw from the whole range of ms.
  if (wave.period_max_ms < wave.period_min_ms) {
    zant::log::Warning("%s: Common/Lightwave 'period_max' is below 'period_min'; it counts as 'period_min'.",
                       kGameSettingsFile);
    wave.period_max_ms = wave.period_min_ms;
  }
  s_wave_settings = wave;

  LastPuzzlesGlowSettings glow;
  const zant::CXmlNode glow_node = common.GetChild("LastPuzzlesGlow");
  glow.n_cells_left = glow_node.GetAttributeInt("n_puzzle_cells_left_for_glow", 3);
  if (glow.n_cells_left < 0) {
    zant::log::Warning("%s: Common/LastPuzzlesGlow 'n_puzzle_cells_left_for_glow' is negative; it counts as 0.",
                       kGameSettingsFile);
    glow.n_cells_left = 0;
  }
  glow.period_ms = WaveGlowMs(glow_node, "Common/LastPuzzlesGlow", "glow_period", 10.0f);
  glow.first_start_delay_ms = WaveGlowMs(glow_node, "Common/LastPuzzlesGlow", "glow_first_start_delay", 5.0f);
  s_glow_settings = glow;
}

// --- The light wave ---

void CTilesField::BuildLightWave() {
  _wave_state = 0;
  _wave_timer.Stop();
  _wave_schedule.clear();
  const CLevelDepot* level = GetLevelDepot();
  if (!level || level->_field_width <= 0 || level->_field_height <= 0) return;
  const int width = level->_field_width;
  const int height = level->_field_height;
  for (int diagonal = 0; diagonal <= width + height - 2; ++diagonal) {
    const uint64_t delay = static_cast<uint64_t>(s_wave_settings.cell_delay_ms) * static_cast<uint64_t>(diagonal);
    // Column by column down the diagonal; columns outside the field have no cell on it.
    for (int column = std::max(0, diagonal - height + 1); column <= std::min(diagonal, width - 1); ++column) {
      const int cell = level->GetCellIndex(column, diagonal - column);
      const TileCell* slot = Slot(cell);
      if (!slot || !slot->HasState(LIGHTWAVE)) continue;
      WaveStep step;
      step.cell = cell;
      step.delay_ms = static_cast<uint32_t>(std::min<uint64_t>(delay, UINT32_MAX));
      step.state = WaveStep::kWaiting;
      _wave_schedule.push_back(step);
    }
  }
}

void CTilesField::RestartWavePause() {
  const int pause = zant::core::Random(static_cast<int>(s_wave_settings.period_min_ms),
                                       static_cast<int>(s_wave_settings.period_max_ms));
  _wave_timer.Restart(static_cast<uint32_t>(std::max(pause, 0)));
}

void CTilesField::StartLightWave() {
  if (_wave_state == 0) {
    _wave_state = 1;
    RestartWavePause();
  } else if (_wave_state == 3) {
    _wave_state = 2;
  }
}

void CTilesField::StopLightWave(bool at_once) {
  if (_wave_state == 1) {
    _wave_state = 0;
    _wave_timer.Stop();
    return;
  }
  if (_wave_state == 2 && !at_once) {
    _wave_state = 3;
    return;
  }
  // A wave already finishing its last pass stops at once too: an appear or disappear
  // sequence that starts meanwhile must not show the tiles still lit.
  if ((_wave_state == 2 || _wave_state == 3) && at_once) {
    for (WaveStep& step : _wave_schedule) {
      TileCell* slot = Slot(step.cell);
      if (step.state == WaveStep::kLit && slot && slot->object.GetState() == LIGHTWAVE) slot->SetState(DEFAULT, false);
      step.state = WaveStep::kDone;
      step.timer.Stop();
    }
    _wave_state = 0;
  }
}

void CTilesField::UpdateLightWave() {
  if (_wave_state == 1) {
    if (!_wave_timer.IsExpired()) return;
    _wave_timer.Stop();
    for (WaveStep& step : _wave_schedule) {
      step.state = WaveStep::kWaiting;
      step.timer.Restart(step.delay_ms);
    }
    _wave_state = 2;
  }
  if (_wave_state != 2 && _wave_state != 3) return;

  bool done = true;
  const uint32_t lit_ms = s_wave_settings.cell_delay_ms;
  for (WaveStep& step : _wave_schedule) {
    TileCell* slot = Slot(step.cell);
    if (step.state == WaveStep::kWaiting) {
      if (!step.timer.IsExpired()) {
        done = false;
        continue;
      }
      // A tile busy with another look (breaking, glowing, heated) sits this wave out.
      if (!slot || slot->object.GetState() != DEFAULT) {
        step.state = WaveStep::kDone;
        step.timer.Stop();
        continue;
      }
      slot->SetState(LIGHTWAVE, false);
      step.state = WaveStep::kLit;
      step.timer.Restart(lit_ms);
      done = false;
    } else if (step.state == WaveStep::kLit) {
      if (!step.timer.IsExpired()) {
        done = false;
        continue;
      }
      if (slot && slot->object.GetState() == LIGHTWAVE) slot->SetState(DEFAULT, false);
      step.state = WaveStep::kDone;
      step.timer.Stop();
    }
  }
  if (!done) return;
  if (_wave_state == 2) {
    _wave_state = 1;
    RestartWavePause();
  } else {
    _wave_state = 0;
  }
}

// --- The glow of the last puzzle tiles ---

void CTilesField::ResetGlow() {
  _glow_items.clear();
  _glow_mode = 0;
  _glow_timer.Stop();
}

unsigned CTilesField::FewPuzzleCellsLeft() const {
  if (!_statistics) return 0;
  // Unsigned, so a damaged count of more broken than carried tiles is never "few".
  const unsigned left =
      static_cast<unsigned>(_statistics->n_puzzle_cells) - static_cast<unsigned>(_statistics->n_puzzle_cells_broke);
  return left >= 1 && left <= static_cast<unsigned>(s_glow_settings.n_cells_left) ? left : 0;
}

void CTilesField::DropGlowItem(GlowItem& item) {
  TileCell* slot = Slot(item.slot);
  if (slot && slot->object.GetState() == GLOW) slot->SetState(DEFAULT, false);
  item.slot = -1;
  item.puzzle_count = 0;
  item.emitter.reset();
}

void CTilesField::StartGlow() {
  // One item per glowing tile; never more than the layer has tiles.
  const size_t count = std::min(static_cast<size_t>(s_glow_settings.n_cells_left), _tiles.size());
  std::vector<int> lit;
  for (const TileCell& slot : _tiles) {
    if (lit.size() == count) break;
    if (slot.puzzle_count != 0) lit.push_back(slot.cell);
  }
  // The last glow's tiles that do not glow again lose the look, and no tile keeps a
  // second emitter from an item further down the list.
  for (GlowItem& item : _glow_items) {
    if (item.slot == -1) continue;
    if (std::find(lit.begin(), lit.end(), item.slot) == lit.end()) {
      DropGlowItem(item);
    } else {
      item.slot = -1;
      item.puzzle_count = 0;
      item.emitter.reset();
    }
  }
  _glow_items.resize(count);
  for (size_t i = 0; i < lit.size(); ++i) {
    TileCell& slot = *Slot(lit[i]);
    slot.SetState(GLOW, false);
    GlowItem& item = _glow_items[i];
    item.slot = slot.cell;
    item.puzzle_count = slot.puzzle_count;
    const std::string& alias = slot.object.GetStateDesc(slot.object.GetType(), GLOW).switch_effect;
    if (!alias.empty() && zant::engine::particles.Get())
      item.emitter = zant::engine::particles->CreateEmitter(alias, slot.object.GetX(), slot.object.GetY(), true);
  }
  _glow_timer.Restart(s_glow_settings.period_ms);
  _glow_mode = 2;
}

void CTilesField::UpdateGlow(float dt) {
  const bool few = FewPuzzleCellsLeft() != 0;
  // A glowing tile whose layers changed, or a field no longer down to its last few, ends
  // that glow at once; the look must not outlive what it points at.
  for (GlowItem& item : _glow_items) {
    if (item.slot == -1) continue;
    const TileCell* slot = Slot(item.slot);
    if (!few || !slot || slot->puzzle_count != item.puzzle_count) DropGlowItem(item);
  }

  if (_glow_mode == 0 && few) {
    _glow_timer.Restart(s_glow_settings.first_start_delay_ms);
    _glow_mode = 1;
  }
  if (_glow_mode == 1) {
    if (!few) {
      _glow_mode = 0;
      _glow_timer.Stop();
      return;
    }
    if (!_glow_timer.IsExpired()) return;
    StartGlow();
  }
  if (_glow_mode != 2) return;

  bool running = false;
  for (GlowItem& item : _glow_items) {
    if (item.slot == -1 || !item.emitter) continue;
    item.emitter->Update(dt);
    if (item.emitter->IsEmitting()) running = true;
  }
  if (!running) _glow_mode = few ? 1 : 0;
}
