// The chips field's cells: loading and writing them, their life per frame, their locks,
// freezes and covers, the questions about them and their drawing.
#include "scenes/game/gamefield/chips_field.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "core/failure.h"
#include "core/random.h"
#include "effects/CScaleEffect.h"
#include "effects/CTransparencyEffect.h"
#include "kernel/IGraphics.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "objects/AEffect.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/explosion_container.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/level_play_statistics.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

// One set for all chips fields, holding the defaults until LoadSettings runs.
ChipsFieldSettings CChipsField::s_settings;

namespace {

// Freeze layers a cell can hold: a damaged profile's huge count must stay a small int.
constexpr int kMaxFreezeLayers = 255;

// The negated test also turns a NaN into 0. The cap stays below the 32-bit limit of 4294967295,
// since converting a larger float would be undefined; 0.25 seconds gives 250.
uint32_t SecondsToCountdownMs(float seconds) {
  if (!(seconds > 0.0f)) return 0;
  const float ms = seconds * 1000.0f;
  return ms >= 4.0e9f ? 4000000000u : static_cast<uint32_t>(ms);
}

// The switch sound (queued) and the switch effect, at the cell, of the object's current state.
void PlayCellSwitch(const AFieldObject& object, int cell) {
  if (object.GetType() == -1 || object.GetState() == -1) return;
  const FieldObjectStateDesc& desc = object.GetStateDesc(object.GetType(), object.GetState());
  if (!desc.switch_sound.empty() && zant::engine::media.IsAlive()) zant::engine::media->QueueSound(desc.switch_sound);
  if (desc.switch_effect.empty()) return;
  CLevelDepot* level = GetLevelDepot();
  if (level && level->_explosion_container)
    level->_explosion_container->AddExplosionAtCell(cell, desc.switch_effect, 0.0f);
}

// The values are transparency, not opacity: 1 is invisible and 0 is fully drawn.
std::shared_ptr<zant::AEffect> MakeFadeIn(float seconds) {
  CTransparencyEffect::Params params;
  params.duration = seconds;
  params.from = 1.0f;
  params.to = 0.0f;
  return std::make_shared<CTransparencyEffect>(params);
}

// The current value is passed as the fallback, so a missing attribute changes nothing.
void ReadFloatKeep(const zant::CXmlNode& node, const char* name, float& value) {
  value = node.GetAttributeFloat(name, value);
}

}  // namespace

// --- Cell ---

CChipsField::Cell::Cell() = default;

// An inactive cell ignores ice, cover and generator. An active one with ice or a cover starts
// closed, but only ice makes it CELL_FROZEN; a cover alone leaves it CELL_EMPTY and able to take a
// chip during Load.
void CChipsField::Cell::Init(int index, bool active, bool generator, int freeze, bool disable) {
  _index = index;
  CLevelDepot* level = GetLevelDepot();
  _center = level ? level->GetCellCenter(static_cast<unsigned>(index)) : zant::core::vec2();
  _cell_state = active ? CELL_EMPTY : CELL_INACTIVE;
  _open = active;
  _generator = active && generator;
  _chip.reset();
  _freeze.SetPosition(_center);
  if (active && (freeze > 0 || disable)) {
    if (freeze > 0) _cell_state = CELL_FROZEN;
    _open = false;
    _freeze_count = std::max(freeze, 0);
    _disabled = disable;
    // The type of the freeze object is the number of layers, 0 is the bare cover and -1 draws
    // nothing. Ice of 2 over a cover shows type 2 first, and type 0 once the ice is gone.
    _freeze.SetTypeAndState(_freeze_count, DEFAULT);
  } else {
    _freeze_count = 0;
    _disabled = false;
    _freeze.SetTypeAndState(-1, DEFAULT);
  }
}

void CChipsField::Cell::StartCountdown(float seconds) {
  _countdown.Run();
  _countdown.SetDuration(SecondsToCountdownMs(seconds));
}

// A stopped countdown never counts as expired. Update stops it as soon as it sees the end, so each
// end is reported once.
bool CChipsField::Cell::IsCountdownExpired() const { return _countdown.IsRunning() && _countdown.IsExpired(); }

// The chip and the ice advance first, so the tests below see this frame's effects and moves. At
// most one change of cell state happens per call, and the returned flags tell the field what to
// react to.
int CChipsField::Cell::Update(float dt) {
  if (_chip) _chip->Update(dt);
  _freeze.Update(dt);
  switch (_cell_state) {
    case CELL_WAITING:
      if (!IsCountdownExpired()) return 0;
      _countdown.Stop();
      _cell_state = CELL_EMPTY;
      return CELL_FLAG_FREED;
    case CELL_THAWING:
      if (!IsCountdownExpired()) return 0;
      _countdown.Stop();
      if (_freeze_count == 0) {
        _cell_state = CELL_EMPTY;
        // The cell cannot reach its neighbours, so it asks the field to open the column through
        // the flag.
        return CELL_FLAG_FREED | CELL_FLAG_OPEN_COLUMN;
      }
      _cell_state = CELL_FROZEN;
      return 0;
    case CELL_OCCUPIED: {
      int flags = 0;
      if (_chip) {
        CChipFieldObject& object = _chip->GetChipObject();
        // A new chip has appeared when its last effect is gone, so any other effect on it also
        // delays the change to DEFAULT.
        if (object.GetEffectCount() == 0) {
          if (object.GetState() == CREATE) {
            _chip->SetState(DEFAULT, false);
            flags |= CELL_FLAG_APPEARED;
          } else if (object.GetState() == STOP) {
            _chip->SetState(DEFAULT, false);
          }
        }
      }
      // BreakLockAt starts this countdown when a chip loses its last lock layer.
      if (IsCountdownExpired()) {
        _countdown.Stop();
        flags |= CELL_FLAG_COUNTDOWN;
      }
      return flags;
    }
    case CELL_MOVING:
      if (!_chip || !(_chip->GetMoveLeft() > 0.0f)) _cell_state = CELL_OCCUPIED;
      return 0;
    case CELL_DYING:
      // The scale effect added by SetChipState is the timer here: the chip stays until its effects
      // have run out, and only then is the cell free.
      if (_chip && _chip->GetChipObject().GetEffectCount() != 0) return 0;
      _chip.reset();
      _cell_state = CELL_EMPTY;
      return CELL_FLAG_FREED;
    default:
      return 0;
  }
}

// The explosion is set and played while the count still names the broken layer. With 2 layers the
// first call leaves the cell frozen with 1; the second takes the last one and starts the thaw.
void CChipsField::Cell::BreakFreeze(bool animate) {
  if (_freeze_count <= 0) return;
  _freeze.SetTypeAndState(_freeze_count, EXPLOSION);
  if (animate) PlayCellSwitch(_freeze, _index);
  --_freeze_count;
  if (_freeze_count > 0) {
    _freeze.SetTypeAndState(_freeze_count, DEFAULT);
    return;
  }
  _freeze.SetTypeAndState(_disabled ? 0 : -1, DEFAULT);
  _cell_state = CELL_THAWING;
  StartCountdown(Settings().delay_after_break_freeze);
}

// A cover under ice cannot be broken; the ice has to go first.
void CChipsField::Cell::BreakCover() {
  if (!_disabled || _freeze_count != 0) return;
  _freeze.SetTypeAndState(0, EXPLOSION);
  PlayCellSwitch(_freeze, _index);
  _disabled = false;
  _freeze.SetTypeAndState(-1, DEFAULT);
  // Tested above 0 first, so the fall count never goes negative.
  if (_chip && _chip->GetFalls() > 0) _chip->SetFalls(_chip->GetFalls() - 1);
}

// --- Field ---

CChipsField::CChipsField(LockStatistics* statistics) : _statistics(statistics) {}

CChipsField::~CChipsField() = default;

// Nothing is reset first: an attribute that is absent, or the whole UserSwapBalls child, leaves
// the value already in place.
void CChipsField::LoadSettings(const zant::CXmlNode& common) {
  ChipsFieldSettings& s = s_settings;
  ReadFloatKeep(common, "ball_fall_time_per_cell", s.ball_fall_time_per_cell);
  ReadFloatKeep(common, "ball_grow_time", s.ball_grow_time);
  ReadFloatKeep(common, "ball_die_time", s.ball_die_time);
  ReadFloatKeep(common, "chest_die_time", s.chest_die_time);
  ReadFloatKeep(common, "twist_time", s.twist_time);
  s.min_moves_count_at_start = common.GetAttributeInt("min_moves_count_at_start", s.min_moves_count_at_start);
  s.n_falls_for_kill_freeze = common.GetAttributeInt("n_falls_for_kill_freeze", s.n_falls_for_kill_freeze);
  ReadFloatKeep(common, "delay_after_break_freeze", s.delay_after_break_freeze);
  ReadFloatKeep(common, "delay_after_break_lock", s.delay_after_break_lock);
  ReadFloatKeep(common, "delay_after_fly_away", s.delay_after_fly_away);
  const zant::CXmlNode swap = common.GetChild("UserSwapBalls");
  if (!swap.IsValid()) return;
  ReadFloatKeep(swap, "time", s.swap_time);
  ReadFloatKeep(swap, "back_time", s.swap_back_time);
  s.swap_sound = swap.GetAttribute("swap_sound", s.swap_sound);
  s.mismatch_sound = swap.GetAttribute("mismatch_sound", s.mismatch_sound);
}

bool CChipsField::IsCellPlaced(int index) const { return IsInField(index) && _cells[index]._placed; }

// An empty cell or one outside the field gives 0, while -1 comes only from a chip without a type.
int CChipsField::GetChipType(int index) const {
  if (!IsInField(index) || !_cells[index]._chip) return 0;
  return _cells[index]._chip->GetType();
}

// Builds the field in a fixed order: size and cells, the level's chip types, the chips of the
// level node, then the filling of the rest and the minimum of moves. Start totals go into the
// statistics only when fresh, so loading a stored level does not count its ice and locks again.
void CChipsField::Load(const zant::CXmlNode& level_node, bool fresh) {
  CLevelDepot* level = GetLevelDepot();
  _cells.clear();
  _generators.clear();
  _frozen.clear();
  _level_types.clear();
  _width = level ? level->_field_width : 0;
  _height = level ? level->_field_height : 0;
  // Without a usable level the field ends up with no cells and size 0, so loops over cells do
  // nothing and index checks fail.
  if (!level || _width <= 0 || _height <= 0) {
    _width = _height = 0;
    _move_bits.clear();
    _move_count = 0;
    return;
  }
  _cells = std::vector<Cell>(static_cast<size_t>(_width) * static_cast<size_t>(_height));
  _move_bits.assign(_cells.size(), 0);
  _move_count = 0;

  // Comes before the type list is read; a load that is not fresh takes the list as it stands.
  if (fresh) level->SelectChips();
  const std::vector<ChipDesc>& used_chip_types = level->_chip_kinds;
  ZANT_ASSERT(!used_chip_types.empty());
  if (used_chip_types.empty()) zant::log::Error("ChipsField: the level has no chip types; generators stay empty.");

  // For each credit resource the types crediting it, and the types crediting nothing.
  std::map<int, std::vector<int>> by_resource;
  std::vector<int> plain;
  for (const ChipDesc& desc : used_chip_types) {
    _level_types.push_back(desc.type);
    if (desc.resource != 0) by_resource[desc.resource].push_back(desc.type);
    // Judged by amount, not by resource, so a type with a resource but an amount of 0 lands in
    // both lists.
    if (desc.credit_amount == 0) plain.push_back(desc.type);
  }

  CChipsDepot* chips = GetChipsDepot();
  const zant::CXmlNode field = level_node.GetChild("Field");
  ForEachLevelCell(field, _width, _height, [&](int x, int y, const zant::CXmlNode&, const zant::CXmlNode& ball_node) {
    const int index = level->GetCellIndex(x, y);
    if (!IsInField(index)) return;
    LevelBallData ball = ReadLevelBall(ball_node);
    if (ball.freeze < 0 || ball.freeze > kMaxFreezeLayers) {
      const int clamped = ball.freeze < 0 ? 0 : kMaxFreezeLayers;
      zant::log::Warning("ChipsField: cell %d: freeze %d clamped to %d.", index, ball.freeze, clamped);
      ball.freeze = clamped;
    }
    Cell& cell = _cells[index];
    cell.Init(index, ball.active, ball.generator, ball.freeze, ball.disable);
    if (cell._generator) _generators.push_back(index);
    if (cell._freeze_count > 0) {
      _frozen.push_back(index);
      if (fresh && _statistics) _statistics->n_freezes += cell._freeze_count;
    }

    int type = ball.chip_type;
    if (type == -1) return;
    if (cell._cell_state == CELL_INACTIVE) {
      // A chip there could never move or match, and a stored level could not keep it out
      // of play: it would come back active and break its neighbours' lines.
      zant::log::Warning("ChipsField: cell %d is not active; its chip type %d is ignored.", index, type);
      return;
    }
    if (cell._freeze_count > 0) {
      // A chip under ice would stay behind in the cell when it thaws.
      zant::log::Warning("ChipsField: cell %d is frozen; its chip type %d is ignored.", index, type);
      return;
    }
    // A type this level does not use is replaced by the first level type that credits the same
    // resource, so its credit stays of the same kind. If types 2 and 5 credit resource 3, a stray
    // type 9 that also credits 3 becomes type 2. Failing that, a random type that credits nothing
    // is taken, and without one the cell gets no chip here.
    if (!IsTypeUsable(type)) {
      const ResourceAmount credit = chips ? chips->GetChipCredit(type) : ResourceAmount();
      const auto same = by_resource.find(credit.type);
      if (same != by_resource.end() && !same->second.empty()) {
        type = same->second.front();
      } else if (!plain.empty()) {
        type = plain[static_cast<size_t>(zant::core::Random(0, static_cast<int>(plain.size()) - 1))];
      } else {
        return;
      }
    }
    const int lock = LevelLockLayers(ball.lock, true);
    // A fade time of 0 puts the chip into DEFAULT at once, with no appearing phase.
    CreateChip(index, type, lock, 0, 0.0f);
    if (fresh && _statistics && lock != 0) {
      _statistics->n_locks += lock;
      _statistics->n_locked_chips += 1;
    }
  });

  FillInitially();
  // The chips have just changed, so the stored move count must be marked stale before GetMoveCount
  // is asked.
  MarkDirty();
  const int minimum = Settings().min_moves_count_at_start;
  if (!_level_types.empty()) {
    const int count = GetMoveCount();
    // Only the shortfall is asked for: with a minimum of 5 and 3 moves found, 2 more are
    // requested.
    if (count < minimum) EnsureMinMoves(minimum - count);
  }
  // EnsureMinMoves may have altered the field, so the moves are marked and counted once more.
  MarkDirty();
  CountMoves();
}

void CChipsField::WriteBall(int index, LevelBallData& out) const {
  out = LevelBallData();
  if (!IsInField(index)) return;
  const Cell& cell = _cells[index];
  // A dying chip still sits in its cell but is already spent, so it is stored as no chip.
  if (cell._chip && cell._chip->GetChipObject().GetState() != DEAD) out.chip_type = cell._chip->GetType();
  if (cell._cell_state != CELL_INACTIVE) {
    out.active = true;
    out.generator = cell._generator;
    out.disable = !cell._open && cell._disabled && cell._freeze_count == 0;
  }
  out.freeze = cell._freeze_count;
  if (cell._chip) out.lock = static_cast<int>(cell._chip->GetLockCount());
}

bool CChipsField::HasChip(int index) const { return IsInField(index) && _cells[index]._chip != nullptr; }

// The base of the next two tests, which differ on purpose: a locked chip can match but not be
// swapped, and a prize ball can be swapped but not match.
bool CChipsField::IsChipReady(int index) const {
  if (!IsInField(index)) return false;
  const Cell& cell = _cells[index];
  return cell._chip && cell._cell_state == CELL_OCCUPIED && cell._open;
}

bool CChipsField::IsMatchable(int index) const {
  return IsChipReady(index) && _cells[index]._chip->GetKind() != CHIP_KIND_PRIZE_BALL;
}

bool CChipsField::IsSwappable(int index) const { return IsChipReady(index) && !_cells[index]._chip->IsLocked(); }

bool CChipsField::IsMultiBall(int index) const {
  return HasChip(index) && _cells[index]._chip->GetKind() == CHIP_KIND_MULTI_BALL;
}

bool CChipsField::IsPrizeBall(int index) const {
  return HasChip(index) && _cells[index]._chip->GetKind() == CHIP_KIND_PRIZE_BALL;
}

// The busy flag covers what changed in the last UpdateCells; the walk covers what is still under
// way. Waiting, thawing, moving and dying cells all count as unsettled, while frozen ones do not.
bool CChipsField::IsStable() const {
  if (_busy) return false;
  for (const Cell& cell : _cells) {
    switch (cell._cell_state) {
      case CELL_INACTIVE:
      case CELL_EMPTY:
      case CELL_FROZEN:
        continue;
      case CELL_OCCUPIED: {
        // A chip freed from its lock keeps the field unsettled until its countdown has been
        // stopped.
        if (!cell._countdown.IsStopped()) return false;
        const int state = cell._chip ? cell._chip->GetChipObject().GetState() : DEFAULT;
        // A selected chip is at rest too; otherwise picking one would make the field unstable.
        if (state != DEFAULT && state != SELECT) return false;
        continue;
      }
      default:
        return false;
    }
  }
  return true;
}

bool CChipsField::IsGeneratingChips() const {
  for (int index : _generators) {
    const Cell& cell = _cells[index];
    if (cell._chip && cell._chip->GetChipObject().GetState() == CREATE) return true;
  }
  return false;
}

bool CChipsField::IsTypeUsable(int type) const {
  if (type == -1) return false;
  if (const CChipsDepot* chips = GetChipsDepot()) {
    // Prize and puzzle balls are accepted even when the level's type list lacks them, so Load does
    // not replace them.
    if (chips->IsPrizeBall(type) || chips->GetPuzzleBallType() == type) return true;
  }
  return std::find(_level_types.begin(), _level_types.end(), type) != _level_types.end();
}

int CChipsField::GetBonusBallResource() const {
  const CChipsDepot* chips = GetChipsDepot();
  if (!chips) return 0;
  for (int type : _level_types) {
    const ChipDescEx* desc = chips->FindChip(type);
    if (desc && desc->kind == CHIP_KIND_BONUS_BALL) return desc->resource;
  }
  return 0;
}

// The index is not checked here; the searches below pass only cells they have just visited.
HintArrowData CChipsField::CellHint(int index, bool with_sprites) const {
  const CLevelDepot* level = GetLevelDepot();
  HintArrowData hint = level ? level->GetCellPlacement(static_cast<unsigned>(index)) : HintArrowData(1);
  if (with_sprites && _cells[index]._chip) _cells[index]._chip->CollectSprites(hint.objects, 1);
  return hint;
}

HintArrowData CChipsField::FindFirstFrozenCell() const {
  for (const Cell& cell : _cells)
    if (cell._freeze_count > 0) return CellHint(cell._index, false);
  return HintArrowData();
}

// A count of 0 finds the first chip without a lock.
HintArrowData CChipsField::FindFirstLockedCell(int lock_count) const {
  for (int i = 0; i < GetCellCount(); ++i) {
    const Cell& cell = _cells[i];
    if (cell._chip && static_cast<int>(cell._chip->GetLockCount()) == lock_count) return CellHint(i, false);
  }
  return HintArrowData();
}

// Nearest to the middle of the screen. Squared distances are enough for comparing: offsets (3, 4)
// give 25 and beat (0, 6) with 36. On a tie the lower index stays.
HintArrowData CChipsField::FindNearestChipOfType(int type) const {
  zant::core::vec2 centre;
  if (zant::kernel::graphics.IsAlive())
    centre = {zant::kernel::graphics->GetWidth() * 0.5f, zant::kernel::graphics->GetHeight() * 0.5f};
  int best = -1;
  float best_distance = 0.0f;
  for (int i = 0; i < GetCellCount(); ++i) {
    const Cell& cell = _cells[i];
    if (!cell._chip || cell._chip->GetType() != type) continue;
    const float dx = cell._center.x - centre.x;
    const float dy = cell._center.y - centre.y;
    const float distance = dx * dx + dy * dy;
    if (best == -1 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best == -1 ? HintArrowData() : CellHint(best, true);
}

// Kind 3 means the ice alone and kind 4 everything; the other kinds are left to the chip.
void CChipsField::CollectCellSprites(int index, std::vector<std::shared_ptr<zant::AGfxObject>>& out, int kind) const {
  if (!IsInField(index)) return;
  const Cell& cell = _cells[index];
  if (cell._chip && kind != 3) cell._chip->CollectSprites(out, kind);
  if (kind == 3 || kind == 4) cell._freeze.CollectSprites(out);
}

// Adding the width steps one row down: with a width of 8, index 10 is followed by 18 and 26. The
// walk stops at the next ice, which still shuts off what lies below it, but passes over inactive
// cells without opening them.
void CChipsField::OpenColumn(int index) {
  for (int i = index; i < GetCellCount(); i += _width) {
    Cell& cell = _cells[i];
    if (cell._freeze_count > 0) break;
    if (cell._cell_state != CELL_INACTIVE) cell._open = true;
  }
}

void CChipsField::UpdateCells(float dt) {
  int all = 0;
  for (Cell& cell : _cells) {
    const int flags = cell.Update(dt);
    if (flags & CELL_FLAG_OPEN_COLUMN) OpenColumn(cell._index);
    all |= flags;
  }
  // Any flag makes the field busy until the next call, so even a change finished within this frame
  // keeps IsStable false once. The three results are rewritten on each call and must be read
  // before it.
  _busy = all != 0;
  _emptied = (all & CELL_FLAG_FREED) != 0;
  _countdown_done = (all & CELL_FLAG_COUNTDOWN) != 0;
  // An appeared chip can form new moves and add a type, so the stored answers have to be worked
  // out again.
  if (all & CELL_FLAG_APPEARED) _hint_dirty = _moves_dirty = _types_dirty = true;
}

void CChipsField::BreakFreezesByFalls() {
  const int needed = Settings().n_falls_for_kill_freeze;
  int broken = 0;
  // In place: it runs every frame and must not allocate.
  size_t kept = 0;
  for (size_t i = 0; i < _frozen.size(); ++i) {
    const int index = _frozen[i];
    Cell& cell = _cells[index];
    const int above = index - _width;
    // Ice in the top row has no cell above it and is never broken this way.
    if (above >= 0) {
      Cell& top = _cells[above];
      if (top._chip && top._cell_state == CELL_OCCUPIED && top._open && top._chip->GetFalls() >= needed) {
        cell.BreakFreeze(true);
        ++broken;
        // The landing is spent: the frame's second pass must not break another layer with it.
        top._chip->SetFalls(0);
      }
    }
    // Cells that still have ice are packed to the front in their old order: if 9 loses its last
    // layer, 4, 9, 12 becomes 4, 12. This also drops cells whose ice was broken elsewhere.
    if (cell._freeze_count > 0) _frozen[kept++] = index;
  }
  _frozen.resize(kept);
  if (_statistics) _statistics->n_freezes_broke += broken;
}

// The cell must hold a chip. The ice gets its own clone and the chip the original, which
// CChip::AddEffect clones again for a lock, so all the pictures change together.
void CChipsField::AddStateEffect(Cell& cell, const std::shared_ptr<zant::AEffect>& effect) {
  if (cell._freeze.HasParts()) {
    if (std::shared_ptr<zant::AEffect> clone = effect->Clone()) cell._freeze.AddEffect(clone);
  }
  cell._chip->AddEffect(effect, false);
}

// Without animate only the chip's state changes and the cell keeps its own. With it the cell state
// follows, and that is what later makes Update report or free the cell.
void CChipsField::SetChipState(int index, int state, bool animate) {
  if (!HasChip(index)) return;
  Cell& cell = _cells[index];
  cell._chip->SetState(state, animate);
  if (!animate) return;
  const ChipsFieldSettings& s = Settings();
  switch (state) {
    case CREATE:
      cell._cell_state = CELL_OCCUPIED;
      AddStateEffect(cell, MakeFadeIn(s.ball_grow_time));
      break;
    case DEAD: {
      cell._cell_state = CELL_DYING;
      const CChipsDepot* chips = GetChipsDepot();
      CScaleEffect::Params params;
      if (chips && chips->IsChest(cell._chip->GetType())) {
        params.duration = s.chest_die_time;
        // Equal ends leave the size unchanged, so for a chest the effect only measures how long it
        // stays.
        params.from = params.to = 0.0f;
      } else {
        params.duration = s.ball_die_time;
        params.from = 0.0f;
        params.to = -3.0f;
      }
      AddStateEffect(cell, std::make_shared<CScaleEffect>(params));
      break;
    }
    case FLIGHT:
      cell._cell_state = CELL_WAITING;
      // The chip leaves the cell at once, after SetState has played its switch sound; the cell
      // stays blocked until the countdown ends.
      cell._chip.reset();
      cell.StartCountdown(s.delay_after_fly_away);
      break;
    case SELECT:
      cell._cell_state = CELL_OCCUPIED;
      break;
    default:
      break;
  }
}

void CChipsField::BreakLockAt(int index, bool animate) {
  if (!HasChip(index) || !_cells[index]._chip->IsLocked()) return;
  Cell& cell = _cells[index];
  cell._chip->BreakLock(animate);
  // Layers and chips are counted apart: a lock of 2 broken by two hits adds 2 to n_locks_broke but
  // 1 to n_locked_chips_broke, and only the second hit starts the countdown.
  const bool unlocked = !cell._chip->IsLocked();
  if (unlocked) cell.StartCountdown(Settings().delay_after_break_lock);
  if (!_statistics) return;
  _statistics->n_locks_broke += 1;
  if (unlocked) _statistics->n_locked_chips_broke += 1;
}

// A chip already in the cell is kept and given the new type. The lock is set before the fade is
// added, because AddEffect reaches the lock object only while the chip is locked. Without a fade
// Update never reports the chip as appeared, so the caller has to mark the field dirty, as Load
// does.
bool CChipsField::CreateChip(int index, int type, int lock, int fall_count, float fade_time) {
  if (!IsInField(index)) return false;
  Cell& cell = _cells[index];
  if (!cell._chip) cell._chip = std::make_shared<CChip>(cell._center);
  cell._chip->SetType(type, fade_time > 0.0f ? CREATE : DEFAULT, true);
  cell._chip->SetLock(lock);
  cell._chip->SetFalls(fall_count);
  if (fade_time > 0.0f) {
    cell._chip->AddEffect(MakeFadeIn(fade_time), false);
    // Drawn invisible already in this frame.
    cell._chip->Update(0.0f);
  }
  cell._cell_state = CELL_OCCUPIED;
  cell._placed = true;
  return true;
}

void CChipsField::MoveAll(const zant::core::vec2& offset) {
  for (Cell& cell : _cells) {
    // The centre moves as well, since chips created later are placed by it.
    cell._center = cell._center + offset;
    if (cell._chip) cell._chip->MoveBy(offset);
    cell._freeze.MoveBy(offset.x, offset.y);
  }
}

void CChipsField::RefreshChipTypes() {
  if (!_types_dirty) return;
  if (_statistics) {
    _statistics->now_chip_types.clear();
    // The set is rebuilt from all cells, and a cell without a chip puts 0 into it.
    for (int i = 0; i < GetCellCount(); ++i) _statistics->now_chip_types.insert(GetChipType(i));
  }
  _types_dirty = false;
}

// Two passes over all cells: chips at rest with their ice first, then the moving ones, so a moving
// chip passes in front of every other cell. Each chip draws itself in only one of the two.
void CChipsField::Render() {
  for (Cell& cell : _cells) {
    if (cell._chip) cell._chip->Render(false);
    cell._freeze.Render();
  }
  for (Cell& cell : _cells)
    if (cell._chip) cell._chip->Render(true);
}
