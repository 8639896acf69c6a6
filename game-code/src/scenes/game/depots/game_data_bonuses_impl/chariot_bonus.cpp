/*
 * Drives an emitter along the clicked chip's row and breaks ready chips as a point tied to it
 * passes over them. Activate starts the sound and sets up the run; each Update then moves the
 * emitter, breaks the cell under the point and drops the emitter once its drive effect is gone.
 * The next active Update finds no emitter, fades the sound and finishes the bonus. A run that
 * could not be set up takes that same ending at once.
 */
#include "scenes/game/depots/game_data_bonuses_impl/chariot_bonus.h"

#include <algorithm>

#include "effects/CChariotEffect.h"
#include "kernel/AudioMarkers.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/bonus_cell_tests.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/bonus_explosion.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses_impl/bonus_settings.h"
#include "scenes/game/depots/game_data_level.h"
#include "systems/ICursor.h"
#include "systems/IMedia.h"
#include "systems/IParticles.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace {
constexpr float kChariotSoundFadeSeconds = 0.1f;
}

CChariotBonus::CChariotBonus(const zant::CXmlNode& element, int value)
    : ABonus(element, value),
      _expl_alias(element.GetAttribute("expl_alias")),
      _power(element.GetAttributeInt("power", 10)),
      _move_sound(element.GetAttribute("move_sound")),
      _move_speed(ReadBonusFloat(element, "move_speed", 350.0f)),
      _appear_offset(ReadBonusFloat(element, "appear_offset", 100.0f)),
      _appear_distance(ReadBonusFloat(element, "appear_distance", 200.0f)) {
  const zant::CXmlNode emitters = element.GetChild("Emitters");
  _left_emitter.alias = emitters.GetAttribute("left_emitter");
  _left_emitter.offset = emitters.GetAttributeVec2("left_offset", zant::core::vec2());
  _right_emitter.alias = emitters.GetAttribute("right_emitter");
  _right_emitter.offset = emitters.GetAttributeVec2("right_offset", zant::core::vec2());
  _kill_offset = ReadBonusFloat(emitters, "offset_to_kill_chip", 0.0f);
}

// Copies the settings only. The target, sound channel, emitter and list of broken cells belong to
// a single run and are set up by Activate.
CChariotBonus::CChariotBonus(const CChariotBonus& prototype, IBonusDataSource* data_source)
    : ABonus(prototype, data_source),
      _expl_alias(prototype._expl_alias),
      _power(prototype._power),
      _move_sound(prototype._move_sound),
      _move_speed(prototype._move_speed),
      _appear_offset(prototype._appear_offset),
      _appear_distance(prototype._appear_distance),
      _left_emitter(prototype._left_emitter),
      _right_emitter(prototype._right_emitter),
      _kill_offset(prototype._kill_offset) {}

CChariotBonus::~CChariotBonus() = default;

bool CChariotBonus::CanApplyAt(int cell) { return _data_source && IsBonusCellReady(*_data_source, cell); }

bool CChariotBonus::Activate(int cell) {
  _target = cell;
  // Cleared first so that without a sound or a media system the channel stays empty, which Update
  // tests before fading it.
  _move_channel = zant::channel_ptr();
  if (!_move_sound.empty() && zant::engine::media.Get())
    _move_channel = zant::engine::media->PlaySound(_move_sound, zant::kAudioOwnVolume, false, zant::kAudioOwnPan,
                                                   zant::kAudioOwnSpeed, nullptr, false);
  StartRun();
  if (zant::engine::cursor.Get()) zant::engine::cursor->RestoreDefaultCursor();
  return true;
}

// Every early return leaves _chariot empty, and Update takes that as the end of the run, so a
// failed start cannot leave the bonus active forever.
void CChariotBonus::StartRun() {
  _chariot.reset();
  _broken_cells.clear();
  const CLevelDepot* level = GetLevelDepot();
  int column = 0;
  int row = 0;
  if (!level || _target < 0 || !level->GetCellCoordsXY(static_cast<unsigned>(_target), column, row)) return;
  int first = -1;
  int last = -1;
  // Finds the outermost valid cells of the row. With valid columns 2, 3 and 6 the run spans 2 to 6
  // and crosses the gap.
  for (int x = 0; x < level->_field_width; ++x) {
    const int cell = level->GetCellIndex(x, row);
    if (!_data_source->IsCellValid(cell)) continue;
    if (first == -1) first = cell;
    last = cell;
  }
  if (first == -1) return;
  // The run begins and ends outside those cells by _appear_offset: with centres at x 100 and 500
  // and an offset of 100 it goes from 0 to 600.
  const zant::core::vec2 start =
      level->GetCellCenter(static_cast<unsigned>(first)) - zant::core::vec2(_appear_offset, 0.0f);
  const zant::core::vec2 end =
      level->GetCellCenter(static_cast<unsigned>(last)) + zant::core::vec2(_appear_offset, 0.0f);
  _kill_point_shift = zant::core::vec2(-_kill_offset, 0.0f);
  // A single valid cell with a zero offset gives a run of no length, and no emitter is made for
  // it.
  if (start == end || !zant::engine::particles.Get()) return;
  const zant::core::vec2 at = start + _left_emitter.offset;
  _chariot = zant::engine::particles->CreateEmitter(_left_emitter.alias.c_str(), at.x, at.y, true);
  if (!_chariot) return;
  CChariotEffect::Params drive;
  // The drive is relative to where the emitter was created, so it starts at zero and ends at the
  // length of the run.
  drive.from = zant::core::vec2();
  drive.to = end - start;
  drive.speed = _move_speed;
  drive.ramp = _appear_distance;
  _chariot->AddEffect(std::make_shared<CChariotEffect>(drive));
}

void CChariotBonus::BreakUnderKillPoint() {
  const CLevelDepot* level = GetLevelDepot();
  if (!level) return;
  // The shown position: the drive's delta is written back as a move.
  const zant::core::vec2 kill_point = _chariot->GetPosition() - _left_emitter.offset + _kill_point_shift;
  const int cell = level->GetCellAt(kill_point.x, kill_point.y);
  // The point can stay within one cell for several updates; the list keeps that cell from being
  // broken again.
  if (cell == -1 || std::find(_broken_cells.begin(), _broken_cells.end(), cell) != _broken_cells.end()) return;
  // A cell that is not ready is not recorded, so it is tried again while the point remains over
  // it.
  if (!_data_source->IsChipReady(cell)) return;
  _data_source->DestroyCells(cell, _power, false);
  AddBonusExplosionAtCell(cell, _expl_alias);
  _broken_cells.push_back(cell);
}

void CChariotBonus::Update(float seconds) {
  if (!IsActive()) return;
  if (_chariot) {
    _chariot->Update(seconds);
    // Runs before the effect count is checked, so the emitter's final position still gets its
    // chance to break a cell.
    BreakUnderKillPoint();
    if (_chariot->GetEffectCount() == 0) _chariot.reset();
    return;
  }
  _broken_cells.clear();
  if (_move_channel) _move_channel->Slide(kChariotSoundFadeSeconds, 0, zant::kAudioOwnPan, zant::kAudioOwnSpeed);
  ABonus::Finish();
}

void CChariotBonus::Render(int layer) {
  if (layer == _render_layer && _chariot) _chariot->Render();
}

void CChariotBonus::GetAffectedCells(int cell, std::vector<int>& cells) {
  cells.clear();
  const CLevelDepot* level = GetLevelDepot();
  int column = 0;
  int row = 0;
  if (!CanApply(cell) || !level || !level->GetCellCoordsXY(static_cast<unsigned>(cell), column, row)) return;
  // Cells are listed outwards from the clicked one, first to the left and then to the right:
  // column 3 in a field 6 wide gives 2, 1, 0, 4, 5. The clicked cell itself is left out.
  const auto consider = [&](int x) {
    const int at = level->GetCellIndex(x, row);
    if (_data_source->IsCellValid(at) && _data_source->IsCellPlaced(at) && !_data_source->IsCellFrozen(at))
      cells.push_back(at);
  };
  for (int x = column - 1; x >= 0; --x) consider(x);
  for (int x = column + 1; x < level->_field_width; ++x) consider(x);
}

std::shared_ptr<IBonus> CChariotBonus::Clone(IBonusDataSource* data_source) const {
  return std::make_shared<CChariotBonus>(*this, data_source);
}
