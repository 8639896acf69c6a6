// Falling, refill and the chip moves of the chips field.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/curve.h"
#include "core/math.h"
#include "core/random.h"
#include "core/spline_path.h"
#include "kernel/SafeLog.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/bounce_effect.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/chips_field.h"
#include "systems/IMedia.h"
#include "systems/engine.h"

namespace {

constexpr float kTwistPi = 3.14159265f;
constexpr float kTwistStep = kTwistPi / 8.0f;
// Passes of the initial fill before it stops removing lines and recolours them instead:
// ordinary levels settle within a few, a level whose refills always make lines never does.
constexpr int kMaxFillPasses = 1000;

// The share of a twist's path covered at a share of its time: a slow start, a fast
// middle, a gentle arrival. Built once, shared by every chip (main thread only).
zant::core::curve& TwistEasing() {
  static zant::core::curve* easing = [] {
    const std::vector<float> keys = {0.0f,  0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f,
                                     0.09f, 0.1f,  0.15f, 0.2f,  0.25f, 0.3f,  0.35f, 0.4f,  0.5f,
                                     0.6f,  0.7f,  0.8f,  0.85f, 0.9f,  0.95f, 1.0f};
    const std::vector<float> values = {0.0f,    0.0001f, 0.0002f, 0.0003f, 0.0004f, 0.0005f, 0.0006f, 0.0007f, 0.0008f,
                                       0.0009f, 0.001f,  0.0015f, 0.003f,  0.03f,   0.06f,   0.12f,   0.2f,    0.5f,
                                       0.69f,   0.83f,   0.93f,   0.965f,  0.985f,  0.995f,  1.0f};
    auto* built = new zant::core::curve;
    built->Build(keys, values, zant::core::SplineMethod);
    return built;
  }();
  return *easing;
}

float TwistLength(const zant::core::vec2& v) { return std::hypot(v.x, v.y); }

zant::core::vec2 TwistPoint(const zant::core::vec2& center, float radius, float angle) {
  return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

// Degrees brought into 0..360, as the twist compares its angles.
float TwistDegrees(float radians) {
  float degrees = radians / zant::core::kDegreesToRadians;
  while (degrees > 360.0f) degrees -= 360.0f;
  while (degrees < 0.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace

// --- Chip moves ---

void CChip::StartMove(int mode, float time) {
  const zant::core::vec2 position = _chip_object.GetPosition();
  if (mode == MOVE_TWIST && time > 0.0f) {
    _move_time = _move_left = time;
    _path = std::make_shared<zant::core::spline_path>(BuildTwistPath(position, _home), zant::core::SplineMethod, 0.05f);
    return;
  }
  if (mode == MOVE_TWIST) {
    // Without time the twist ends before it starts: the chip must not stay where it was.
    PutHome();
    return;
  }
  const zant::core::vec2 d = _home - position;
  if (d.x == 0.0f && d.y == 0.0f) return;
  // A new move ends any twist in progress.
  _path.reset();
  if (mode == MOVE_STRAIGHT && time != 0.0f) {
    _move_time = 0.0f;
    _move_left = time;
    _velocity = {d.x / time, d.y / time};
  } else {
    PutHome();
  }
  ++_moves;
  if (d.x == 0.0f && d.y > 0.0f)
    ++_falls;
  else
    _falls = 0;
}

void CChip::Update(float dt) {
  if (_move_left != 0.0f) {
    _move_left -= dt;
    if (!(_move_left > 0.0f)) {
      _chip_object.SetPosition(_home);
      _move_left = 0.0f;
      _path.reset();
    } else if (_path) {
      const float progress = TwistEasing().GetValue((_move_time - _move_left) / _move_time);
      _chip_object.SetPosition(_path->GetPoint(progress));
    } else {
      _chip_object.SetPosition(_velocity.x * dt, _velocity.y * dt, true);
    }
  } else if (dt != 0.0f) {
    // Stood still for a frame: the next move starts a new run.
    _moves = 0;
    _falls = 0;
  }
  _chip_object.Update(dt);
  if (IsLocked()) _lock_object.Update(dt);
}

void CChip::PutHome() {
  _chip_object.SetPosition(_home);
  if (IsLocked()) _lock_object.SetPosition(_home);
  _move_left = 0.0f;
}

std::vector<zant::core::vec2> CChip::BuildTwistPath(const zant::core::vec2& from, const zant::core::vec2& to) {
  const CLevelDepot* level = GetLevelDepot();
  const zant::core::vec2 center = level ? level->_field_center : zant::core::vec2();
  std::vector<zant::core::vec2> points;

  const float inner = 20.0f + zant::core::RandomFloat(0.0f, 80.0f);

  // A shiver about the start.
  float j = 1.0f;
  for (int i = 0; i < 20; ++i) {
    j *= 1.11f;
    // Two statements: x draws before y.
    const float dx = zant::core::RandomFloat(0.0f, 2.0f * j) - j;
    const float dy = zant::core::RandomFloat(0.0f, 2.0f * j) - j;
    points.push_back({from.x + dx, from.y + dy});
  }

  // Inwards to the inner radius; the step that passes it turns only by its share.
  const zant::core::vec2 start = points.back() - center;
  const float outer = TwistLength(start);
  const float shrink = outer / 16.0f;
  float radius = outer;
  float angle = std::atan2(start.y, start.x);
  while (radius > inner && shrink > 0.0f) {
    if (radius - shrink > inner) {
      angle += kTwistStep;
      radius -= shrink;
    } else {
      angle += kTwistStep * (radius - inner) / shrink;
      radius = inner;
    }
    points.push_back(TwistPoint(center, radius, angle));
  }

  // Round and round at the inner radius, longer the tighter it is.
  float turns = 4.0f * kTwistPi;
  if (inner < 60.0f) turns += 2.0f * kTwistPi;
  if (inner < 40.0f) turns += 2.0f * kTwistPi;
  if (inner < 20.0f) turns += 2.0f * kTwistPi;
  const float turned_from = angle;
  while (angle - turned_from < turns) {
    angle += kTwistPi / 2.0f;
    points.push_back(TwistPoint(center, inner, angle));
  }

  // On until facing the target. A full turn in steps brings the two within a step; the
  // bound only guards against rounding.
  const zant::core::vec2 target = to - center;
  const float target_degrees = TwistDegrees(std::atan2(target.y, target.x));
  for (int i = 0; i <= 17; ++i) {
    const float gap = (TwistDegrees(angle) - target_degrees) * zant::core::kDegreesToRadians;
    if (std::fabs(gap) <= kTwistStep) break;
    angle += kTwistStep;
    points.push_back(TwistPoint(center, inner, angle));
  }

  // Outwards over one more turn, less the gap, so that the last step lands on the target.
  const float delta = (TwistDegrees(angle) - target_degrees) * zant::core::kDegreesToRadians;
  const float sweep = 2.0f * kTwistPi - delta;
  const float grow = (TwistLength(target) - inner) * kTwistStep / sweep;
  for (float turned = kTwistStep; turned < sweep; turned += kTwistStep) {
    angle += kTwistStep;
    radius = inner + grow * (turned / kTwistStep);
    points.push_back(TwistPoint(center, radius, angle));
  }
  points.push_back(to);
  return points;
}

// --- Cells ---

void CChipsField::Cell::SwapWith(Cell& other, bool animate, int mode, float time) {
  if (&other != this) {
    std::swap(_chip, other._chip);
    std::swap(_cell_state, other._cell_state);
  }
  for (Cell* cell : {this, &other}) {
    if (!cell->_chip) continue;
    if (animate) cell->StartChipMove(mode, time);
    if (!cell->_placed) {
      cell->BreakCover();
      cell->_placed = true;
    }
    if (&other == this) break;
  }
}

bool CChipsField::Cell::StartChipMove(int mode, float time) {
  if (!_chip) return false;
  _chip->SetHome(_center);
  _chip->StartMove(mode, time);
  if (!(_chip->GetMoveLeft() > 0.0f)) return false;
  _cell_state = CELL_MOVING;
  return true;
}

void CChipsField::Cell::LandChip(int row, int bottom_row) {
  if (!_chip) return;
  _chip->SetState(STOP, true);
  // STOP lasts while the bounce runs; the lock gets a clone, so chip and lock bounce together.
  _chip->AddEffect(std::make_shared<CBounceEffect>(row, bottom_row), false);
}

// --- Swaps ---

bool CChipsField::StartSwap(int a, int b, bool forward) {
  if (!IsInField(a) || !IsInField(b)) return false;
  const ChipsFieldSettings& s = Settings();
  _cells[a].SwapWith(_cells[b], true, CChip::MOVE_STRAIGHT, forward ? s.swap_time : s.swap_back_time);
  const std::string& sound = forward ? s.swap_sound : s.mismatch_sound;
  // At once, not queued: the swap is the player's own action.
  if (!sound.empty() && zant::engine::media.IsAlive()) zant::engine::media->PlaySound(sound);
  return true;
}

bool CChipsField::SwapCells(int a, int b) {
  if (!IsInField(a) || !IsInField(b)) return false;
  _cells[a].SwapWith(_cells[b], true, CChip::MOVE_TWIST, Settings().twist_time);
  return true;
}

// --- Gravity ---

bool CChipsField::IsCellFree(int index) const {
  return IsInField(index) && _cells[index]._cell_state == CELL_EMPTY && _cells[index]._open;
}

bool CChipsField::CanChipFall(int index) const {
  if (!IsInField(index)) return false;
  const Cell& cell = _cells[index];
  return cell._chip && cell._cell_state == CELL_OCCUPIED && !cell._chip->IsLocked() && cell._countdown.IsStopped();
}

void CChipsField::MoveChipDown(int from, int to, bool instant) {
  SetChipState(from, DEFAULT, false);
  _cells[to].SwapWith(_cells[from], true, instant ? CChip::MOVE_INSTANT : CChip::MOVE_STRAIGHT,
                      Settings().ball_fall_time_per_cell);
}

bool CChipsField::FallColumn(int column, bool instant) {
  if (column < 0 || column >= _width) return false;
  bool moved = false;
  // Upwards, so the cell just emptied takes the chip above it in the same call.
  for (int row = _height - 1; row > 0; --row) {
    const int index = column + row * _width;
    if (!IsCellFree(index) || !CanChipFall(index - _width)) continue;
    MoveChipDown(index - _width, index, instant);
    moved = true;
  }
  return moved;
}

int CChipsField::ChooseSlideDirection(int cell) {
  if (!IsInField(cell)) return 0;
  const int column = cell % _width;
  const int row = cell / _width;
  int scores[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    const int step = side == 0 ? -1 : 1;
    if (column + step < 0 || column + step >= _width || row + 1 >= _height) continue;
    const int target = cell + _width + step;
    // A chip still on its way down the target column would land on the slider.
    bool blocked = false;
    for (int above = target; above >= 0; above -= _width) {
      const int state = _cells[above]._cell_state;
      if (state == CELL_MOVING || state == CELL_DYING) {
        blocked = true;
        break;
      }
      if (state == CELL_INACTIVE || state == CELL_OCCUPIED) break;
    }
    if (blocked) continue;
    int score = 0;
    for (int c = column + step, r = row + 1; c >= 0 && c < _width && r < _height; c += step, ++r) {
      if (!IsCellFree(c + r * _width)) break;
      ++score;
    }
    scores[side] = score;
  }
  if (scores[0] > scores[1]) return -1;
  if (scores[1] > scores[0]) return 1;
  if (scores[0] == 0) return 0;
  return zant::core::Random(0, 1) == 0 ? -1 : 1;
}

bool CChipsField::SlideDiagonal(int column, bool instant) {
  if (column < 0 || column >= _width) return false;
  for (int row = _height - 1; row >= 0; --row) {
    const int index = column + row * _width;
    if (!CanChipFall(index)) continue;
    const int side = ChooseSlideDirection(index);
    if (side == 0 || !IsCellFree(index + _width + side)) continue;
    MoveChipDown(index, index + _width + side, instant);
    return true;
  }
  return false;
}

bool CChipsField::ApplyGravity() {
  bool moved = false;
  for (int column = 0; column < _width; ++column) moved |= FallColumn(column, false);
  for (int column = 0; column < _width; ++column) {
    if (!SlideDiagonal(column, false)) continue;
    moved = true;
    FallColumn(column, false);
  }
  for (int column = _width - 1; column >= 0; --column) moved |= FallColumn(column, false);
  for (int column = _width - 1; column >= 0; --column) {
    if (!SlideDiagonal(column, false)) continue;
    moved = true;
    FallColumn(column, false);
  }
  if (moved) MarkDirty();
  return moved;
}

// --- Refill ---

bool CChipsField::RefillGenerators(bool instant) {
  bool created = false;
  for (int index : _generators) {
    if (!IsCellFree(index)) continue;
    CreateChipAtGenerator(index, instant);
    created |= HasChip(index);
  }
  MarkDirty();
  return created;
}

void CChipsField::CreateChipAtGenerator(int cell, bool instant) {
  if (!IsInField(cell)) return;
  const CLevelDepot* level = GetLevelDepot();
  const CChipsDepot* chips = GetChipsDepot();
  float p = 0.0f;
  if (level) p = instant ? level->_puzzle_ball_probability_at_start : level->_puzzle_ball_probability;
  // Drawn whatever p is, so that a level's sequence does not depend on it.
  const bool puzzle = zant::core::RandomFloat(0.0f, 99.0f) < p;
  const int puzzle_type = chips ? chips->GetPuzzleBallType() : -1;
  int type = puzzle_type;
  if (!puzzle || puzzle_type == -1) {
    // Without level types the draw is still made, so the sequence stays comparable.
    const int pick = zant::core::Random(0, std::max(static_cast<int>(_level_types.size()) - 1, 0));
    type = _level_types.empty() ? -1 : _level_types[pick];
  }
  // A level without chip types gets no chips from its generators, not even puzzle balls.
  if (type == -1 || _level_types.empty()) return;
  if (instant) {
    CreateChip(cell, type, 0, 0, 0.0f);
    return;
  }
  CreateChip(cell, type, 0, 1, Settings().ball_grow_time);
  MarkDirty();
}

// --- Initial fill ---

bool CChipsField::SettleInstantly() {
  bool changed = false;
  for (int column = 0; column < _width; ++column) changed |= FallColumn(column, true);
  for (int column = 0; column < _width; ++column) {
    if (!SlideDiagonal(column, true)) continue;
    changed = true;
    FallColumn(column, true);
  }
  changed |= RefillGenerators(true);
  return changed;
}

bool CChipsField::RemoveReadyLines() {
  bool removed = false;
  for (Cell& cell : _cells) {
    // Each check sees the removals before it.
    if (!cell._chip || !HasMatchAt(cell._index)) continue;
    cell._chip.reset();
    cell._cell_state = CELL_EMPTY;
    removed = true;
  }
  return removed;
}

void CChipsField::RecolourReadyLines() {
  bool stuck = false;
  for (Cell& cell : _cells) {
    if (!cell._chip || !HasMatchAt(cell._index)) continue;
    const int original = cell._chip->GetType();
    const int state = cell._chip->GetChipObject().GetState();
    bool ended = false;
    for (int type : _level_types) {
      cell._chip->SetType(type, state, false);
      if (!HasMatchAt(cell._index)) {
        ended = true;
        break;
      }
    }
    if (ended) continue;
    cell._chip->SetType(original, state, false);
    stuck = true;
  }
  if (stuck) zant::log::Warning("ChipsField: cannot fill the field without ready-made lines.");
}

void CChipsField::FillInitially() {
  RefillGenerators(true);
  for (int pass = 0; pass < kMaxFillPasses; ++pass) {
    while (SettleInstantly()) {}
    if (!RemoveReadyLines()) return;
  }
  // Every refill made lines again (one chip type, or shapes that force lines): settle
  // what the last removal left, then recolour the lines that remain.
  while (SettleInstantly()) {}
  RecolourReadyLines();
}

// --- Landing ---

void CChipsField::LandChips() {
  int bottom_row = -1;
  for (int index = GetCellCount() - 1; index >= 0; --index) {
    Cell& cell = _cells[index];
    if (!cell._chip || cell._cell_state != CELL_OCCUPIED || !cell._open) continue;
    if (cell._chip->GetMoves() == 0 || cell._chip->GetChipObject().GetState() == STOP) continue;
    if (bottom_row < 0) bottom_row = index / _width;
    cell.LandChip(index / _width, bottom_row);
  }
}
