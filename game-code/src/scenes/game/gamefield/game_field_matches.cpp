// The game field's match processing and scoring: breaking matched cells, scoring them by
// the game mode, the numbers that fly from them and the report of each resolved move.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "objects/CSprite.h"
#include "objects/CTransformEffect.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_blitz.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/cell_match_record.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/field_scene_services.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/game/gamefield/flying_chip.h"
#include "scenes/game/gamefield/flying_chips_widget.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/match_group.h"
#include "scenes/game/gamefield/move_stat_data.h"
#include "scenes/game/gamefield/parallel_line.h"
#include "user/IPlayerRecord.h"

namespace {

// The player's resource that counts the score.
constexpr int kScoreResource = 4;

void TellMoveReport(const MoveStatData& record) {
  if (IFieldUserEvents* events = GetFieldUserEvents()) events->OnMove(record);
}

bool IsGameMode(GameMode mode) { return CurrentGameMode() == mode; }

// Without a player record the time gains stay unscaled.
float BlitzTimeRate() {
  const IPlayerRecord* record = GetPlayerRecord();
  return record ? record->GetBlitzTimeRate() : 1.0f;
}

// A missing level or a negative cell gives a default vector, so callers need no check of their
// own.
zant::core::vec2 ScoringCellCenter(int cell) {
  const CLevelDepot* level = GetLevelDepot();
  return level && cell >= 0 ? level->GetCellCenter(static_cast<unsigned>(cell)) : zant::core::vec2();
}

}  // namespace

void MoveStatData::AddMatch(int length, int chip_type) {
  // Lengths compare unsigned, as the statistics compare them.
  const auto longer = [](int a, int b) { return static_cast<unsigned>(b) > static_cast<unsigned>(a) ? b : a; };
  const CChipsDepot* chips = GetChipsDepot();
  const ChipDescEx* desc = chips ? chips->FindChip(chip_type) : nullptr;
  // Only resources 1 to 3 have a slot of their own, kept at index 0 to 2. A match of 5 chips
  // crediting resource 2 raises slot 1 if its record was shorter, and the overall maximum
  // likewise.
  if (desc && desc->resource >= 1 && desc->resource <= 3)
    max_length_by_resource[desc->resource - 1] = longer(max_length_by_resource[desc->resource - 1], length);
  max_length = longer(max_length, length);
  n_matches += 1;
}

// Handles up to three things in one call: the player's move, then the matches of a settled field,
// and only if nothing broke, the kill for a field without moves. Each one sends its own report, so
// a single frame can send two. The result says whether anything broke, and Resolve builds the
// cascade on it.
bool CGameField::ProcessMatches(CellPair move) {
  const bool is_move = move.first != -1;
  bool broke = false;
  if (is_move) {
    MoveStatData record(MoveStatData::KIND_NONE);
    broke = ResolveMatches(move, record);
    for (int cell : {move.first, move.second})
      if (BreakIfPrizeBall(cell)) broke = true;
    // Counted down after the move was scored, so the last multiplied move still gets the full
    // multiplier.
    if (_multiplier_moves > 0 && --_multiplier_moves == 0) {
      _multiplier = 1;
      if (_scene) _scene->EndResourceMultiplier(false);
    }
    TellMoveReport(record);
  }
  // Falling chips have settled, so lines that formed without the player are searched with an empty
  // move. While generators still produce chips the search waits.
  if (_settle_check && !_chips.IsGeneratingChips()) {
    MoveStatData record(MoveStatData::KIND_NONE);
    if (ResolveMatches({-1, -1}, record)) {
      broke = true;
      record.cascade = static_cast<int>(_cascade);
      TellMoveReport(record);
    }
  }
  if (broke) {
    // Broken chips will change the field, so both the no-moves countdown and the hints worked out
    // for the old layout are void.
    _no_moves_timer.Stop();
    _move_hint.ClearMoves();
    return true;
  }
  // A kill never follows a move in the same call, even if the timer ran out meanwhile.
  if (!_no_moves_timer.IsExpired() || is_move) return false;
  MoveStatData record(MoveStatData::KIND_NONE);
  const bool killed = KillRandomChips(record, s_settings.no_moves.kill_chips);
  TellMoveReport(record);
  return killed;
}

// Finds the matches, breaks their cells and fills the record. What the move earned is measured as
// a difference: the totals are copied first and subtracted at the end, so a resource going from 40
// to 52 is reported as 12. The copy must therefore be taken before any cell breaks.
bool CGameField::ResolveMatches(CellPair move, MoveStatData& record) {
  const bool is_move = move.first != -1;
  int resources_before[LevelPlayStatistics::kResourceCount];
  std::copy(std::begin(_statistics.resources), std::end(_statistics.resources), resources_before);
  const int puzzles_before = _statistics.puzzle_statistics.n_puzzles_broke;
  record.kind = is_move ? MoveStatData::KIND_MOVE : MoveStatData::KIND_CASCADE;
  record.time = _statistics.time;

  // Must run before the first BreakCell, which reads both the decision whether bonus chips fly and
  // the delay that staggers them.
  UpdateBonusChipsFly();
  std::vector<CellMatchRecord> records;
  std::vector<int> cells;
  std::vector<MatchGroup> groups;
  std::vector<ParallelLine> lines;
  _chips.FindMatches(move.first, move.second, records, cells, groups, lines);
  // The prizes found here are only collected; Refill puts them on the field later.
  _chips.FindPrizes(move.first, move.second, records, groups, _match_series, _prize_chips);

  for (int cell : cells)
    if (!records[cell].IsEmpty()) BreakCell(cell, 0, true, &records[cell], is_move);

  const bool blitz = IsGameMode(GAME_MODE_BLITZ);
  const CGameBlitzDepot* blitz_depot = GetBlitzDepot();
  const CGameCommonDepot* common = GetCommonDepot();
  for (const MatchGroup& group : groups) {
    // A group merged into another stays behind empty.
    if (group.cells.empty()) continue;
    const int length = static_cast<int>(group.cells.size());
    if (blitz && blitz_depot && common)
      AddBlitzTime(blitz_depot->GetMatchTime(0) * static_cast<float>(common->GetMatchMultiplier(length)) *
                   BlitzTimeRate());
    _statistics.AddMatch(length, 0);
    record.AddMatch(length, group.chip_type);
  }

  for (int i = 0; i < LevelPlayStatistics::kResourceCount; ++i)
    record.resources[i] = _statistics.resources[i] - resources_before[i];
  // One line alone is no combo: 1 line is recorded as 0, 2 lines as 2.
  record.n_combo_lines = lines.size() >= 2 ? static_cast<int>(lines.size()) : 0;
  record.n_puzzles_broken = _statistics.puzzle_statistics.n_puzzles_broke - puzzles_before;
  ShowMatchNumbers(move, records, groups, lines);
  return !cells.empty();
}

// Decided once for the whole batch of matches, so every bonus chip in it is treated alike even if
// the earlier ones fill the resource. Resetting the delay lets the first chip of the batch leave
// at once.
void CGameField::UpdateBonusChipsFly() {
  _bonus_chips_fly = !IsResourceFull(_chips.GetBonusBallResource());
  _bonus_flight_delay = 0.0f;
}

// Amounts still in flight count as already owned. With a maximum of 10, 7 owned and 3 flying, the
// resource is full and further chips do not take off. Without a player it reports full, so nothing
// flies.
bool CGameField::IsResourceFull(int resource) const {
  const IPlayerRecord* player = GetPlayerRecord();
  if (!player) return true;
  int min = 0;
  int max = 0;
  player->GetResourceLimits(resource, min, max);
  const CFlyingChipsWidget* flights = _scene ? _scene->GetFlyingChips() : nullptr;
  const int flying = flights ? flights->GetFlyingAmount(resource) : 0;
  return player->GetResource(resource) + flying >= max;
}

// The one place where a cell is hit, by a match, a prize shape or a random kill. With a record the
// gains come from its entries and zero hits means "as many as the record counts"; without one a
// single chip is scored. Locks use up hits first, and what is left kills the chip and works on the
// puzzle layers beneath. False means there was nothing to hit.
bool CGameField::BreakCell(int cell, int hits, bool score, const CellMatchRecord* record, bool from_move) {
  const CChipsField::Cell* slot = _chips.GetCell(cell);
  if (!slot || !slot->_chip || !slot->_chip->GetDesc()) return false;
  // The chip may leave the cell below; its description is the depot's and stays.
  const ChipDescEx& desc = *slot->_chip->GetDesc();
  if (hits == 0 && record) hits = record->count;
  if (hits <= 0) return false;

  // Each lock absorbs one hit: 2 hits on a chip with one lock leave 1, which breaks the chip,
  // while 1 hit only opens the lock. The chip is tested again on every pass because breaking a
  // lock may change the cell.
  while (hits > 0 && slot->_chip && slot->_chip->IsLocked()) {
    _chips.BreakLockAt(cell, true);
    --hits;
  }

  // Needs a hit left over after the locks, since a chip that stays in its cell cannot fly away.
  const bool flies = _bonus_chips_fly && desc.kind == CHIP_KIND_BONUS_BALL && hits > 0 && score;
  const CChipsDepot* chips = GetChipsDepot();
  int shown = 0;
  int flying = 0;
  int puzzle_power = 0;
  if (record) {
    const CLevelDepot* level = GetLevelDepot();
    if (desc.kind == CHIP_KIND_PUZZLE_BALL && hits > 0 && from_move && level) puzzle_power = level->_puzzle_ball_power;
    if (score && chips) {
      // Gains are added whether or not the locks used up all the hits.
      for (int i = 0; i < record->count && i < CellMatchRecord::kMaxEntries; ++i) {
        const CellMatchRecord::Entry& entry = record->entries[i];
        if (const ChipDescEx* entry_desc = chips->FindChip(entry.chip_type))
          AddChipGain(*entry_desc, flies, entry.value, shown, flying);
      }
    }
  } else {
    if (score) AddChipGain(desc, flies, 1, shown, flying);
    // Even a hit that only takes a lock buys time.
    if (IsGameMode(GAME_MODE_BLITZ)) {
      if (const CGameBlitzDepot* blitz = GetBlitzDepot())
        AddBlitzTime(blitz->GetKillTime(0) * static_cast<float>(desc.score) * BlitzTimeRate());
    }
  }

  if (hits > 0 && _chips.IsChipReady(cell)) {
    if (flies) {
      // The amount gathered while scoring travels with the chip instead of being credited at once.
      // The delay then grows, so the next bonus chip of the batch starts later.
      FlyBonusChip(cell, flying, _bonus_flight_delay);
      if (const CBonusDepot* bonuses = GetBonusDepot()) _bonus_flight_delay += bonuses->GetChipFlight().cell_delay;
    } else {
      _chips.SetChipState(cell, DEAD, true);
      if (desc.kind == CHIP_KIND_PUZZLE_BALL && puzzle_power == 0)
        _statistics.lock_statistics.n_puzzle_chips_evaded += 1;
    }

    // A puzzle ball's power works against the layers the hits would remove. With no power, 3
    // layers and 2 hits the change is -2 and two layers break. With power 3, 1 layer and 1 hit the
    // change is 2 and two layers are added. Equal values leave the cell as it is.
    const int layers_hit = std::min(_tiles.GetPuzzleCount(cell), hits);
    const int change = puzzle_power - layers_hit;
    if (change < 0) {
      hits -= _tiles.BreakPuzzles(cell, -change, true);
    } else if (change > 0) {
      _tiles.AddPuzzles(cell, change);
    }

    // The chip's state was already changed above, so when the shape reaches back to this cell
    // through another ball, the nested break sees the new state and not a fresh chip.
    if ((desc.kind == CHIP_KIND_MULTI_BALL || desc.kind == CHIP_KIND_PRIZE_BALL) && chips) SetOffShape(cell, desc.type);
    if (desc.kind == CHIP_KIND_PRIZE_BALL && IsGameMode(GAME_MODE_BLITZ)) {
      if (const CGameBlitzDepot* blitz = GetBlitzDepot()) AddBlitzTime(blitz->GetBombBallTime(0) * BlitzTimeRate());
    }
  }

  // Nothing to show is still a successful break: a flying bonus chip, for one, adds nothing to the
  // number in adventure mode.
  if (shown == 0) return true;
  FlyingNumber number = FLYING_SCORE;
  if (desc.kind == CHIP_KIND_PRIZE_BALL) {
    if (desc.resource == 1) number = FLYING_PRIZE_MONEY;
    if (desc.resource == 2) number = FLYING_PRIZE_STUFF;
    if (desc.resource == 3) number = FLYING_PRIZE_FOOD;
  } else if (_multiplier != 1) {
    // Only scores take the multiplier's look; prize balls keep the number of their own resource.
    number = FLYING_MAGNIFIER_SCORE;
  }
  const zant::core::vec2 at = ScoringCellCenter(cell);
  ShowNumber(s_settings.flying_numbers[number], at.x, at.y, shown);
  return true;
}

// Hits each cell of the ball's shape with the power given for it. Column and row are checked
// apart, because a bare index would wrap: in a field 8 wide, a part one step right of cell 15
// would land on cell 16, the start of the next row.
void CGameField::SetOffShape(int cell, int chip_type) {
  const CChipsDepot* chips = GetChipsDepot();
  const int width = _chips.GetWidth();
  const int height = _chips.GetHeight();
  if (!chips || width <= 0 || !_chips.IsInField(cell)) return;
  const int column = cell % width;
  const int row = cell / width;
  // A copy: breaking may set off further prize balls.
  const std::vector<CellPower> shape = chips->GetPrizeShape(chip_type);
  for (const CellPower& part : shape) {
    const int c = column + part.dx;
    const int r = row + part.dy;
    if (c < 0 || c >= width || r < 0 || r >= height) continue;
    const int target = c + r * width;
    if (_chips.IsChipReady(target)) DestroyCells(target, part.power, true);
  }
}

// Books what n chips of one kind bring, and adds to shown and flying, which the caller sums over
// several calls. Points go to the score in every mode. The chip's own resource is credited only in
// adventure mode, or for a bonus ball that is not flying while bonus chips may fly.
void CGameField::AddChipGain(const ChipDesc& desc, bool flies, int n, int& shown, int& flying) {
  const int chain =
      static_cast<int>(_chain_moves) >= s_settings.chain_combo.min_moves_to_show ? static_cast<int>(_chain_moves) : 0;
  // The chain counts once per call, not per chip: a score of 10, 2 chips and a chain of 5 give 25.
  // A chain shorter than the displayed minimum counts as 0.
  const int points = desc.score * n + chain;
  int amount = n * desc.credit_amount;
  const CChipsDepot* chips = GetChipsDepot();
  IPlayerRecord* player = GetPlayerRecord();
  if (chips && chips->IsChest(desc.type)) {
    _statistics.lock_statistics.n_chests_broke += 1;
    // Chests grow with the epoch and take neither multiplier nor chain: a credit of 3 at epoch
    // index 2 becomes 9.
    amount *= (player ? player->GetEpochIndex() : 0) + 1;
  } else {
    if (_multiplier > 1 && desc.resource >= 1 && desc.resource <= 3) amount *= _multiplier;
    // Added after multiplying, so the chain itself is not multiplied: 2 chips of credit 3,
    // multiplier 2 and chain 5 give 17.
    amount += chain;
  }

  if (player) player->AddResource(kScoreResource, points);
  _statistics.resources[kScoreResource] += points;

  const bool adventure = IsGameMode(GAME_MODE_ADVENTURE);
  bool goes = false;
  if (desc.kind == CHIP_KIND_BONUS_BALL) {
    if (flies) {
      // Not credited here; FlyBonusChip gives this sum to the flying chip.
      flying += amount;
    } else {
      goes = _bonus_chips_fly;
    }
  } else {
    goes = adventure;
  }
  // Resource 0 is "none": a chip that credits nothing gains nothing, chain or not.
  const bool valid = desc.resource > 0 && desc.resource < LevelPlayStatistics::kResourceCount;
  if (goes && valid) {
    if (player) player->AddResource(desc.resource, amount);
    _statistics.resources[desc.resource] += amount;
  }

  // The number over the cell means different things: the credited resource in adventure mode, the
  // points in blitz. Other modes leave it at 0 and BreakCell draws nothing.
  if (adventure) {
    if (goes && valid) shown += amount;
  } else if (IsGameMode(GAME_MODE_BLITZ)) {
    shown += points;
  }
}

void CGameField::AddBlitzTime(float seconds) {
  if (!_scene) return;
  _scene->AddLevelTime(seconds);
  // The zero step passes no time; it follows the gain at once.
  _scene->UpdateLevelTime(0.0f);
}

void CGameField::ShowMatchNumbers(CellPair move, const std::vector<CellMatchRecord>& records,
                                  const std::vector<MatchGroup>& groups, const std::vector<ParallelLine>& lines) {
  // Cascades have no swapped pair to place the numbers at, so they show none.
  if (move.first == -1) return;
  int longest = 0;
  int longest_cell = -1;
  for (int cell : {move.first, move.second}) {
    if (cell < 0 || cell >= static_cast<int>(records.size())) continue;
    const CellMatchRecord& record = records[cell];
    for (int i = 0; i < record.count && i < CellMatchRecord::kMaxEntries; ++i) {
      const int group = record.entries[i].group;
      if (group < 0 || group >= static_cast<int>(groups.size())) continue;
      const int length = static_cast<int>(groups[group].cells.size());
      // On a tie the first cell of the move keeps the number, as only a longer group replaces it.
      if (length > longest) {
        longest = length;
        longest_cell = cell;
      }
    }
  }

  const bool combo = lines.size() >= 2;
  zant::core::vec2 combo_point;
  if (combo) {
    // The combo number belongs to the move as a whole and sits halfway between the two swapped
    // cells.
    const zant::core::vec2 sum = ScoringCellCenter(move.first) + ScoringCellCenter(move.second);
    combo_point = zant::core::vec2(sum.x / 2.0f, sum.y / 2.0f);
  }
  const zant::core::vec2 half(s_settings.match_combo_distance.x / 2.0f, s_settings.match_combo_distance.y / 2.0f);
  const CGameCommonDepot* common = GetCommonDepot();
  const int min_line = common ? common->min_line_for_match : 3;
  // A line of the minimum length is ordinary and gets no number: with a minimum of 3, the first
  // one shown is 4.
  if (longest > min_line) {
    zant::core::vec2 at = ScoringCellCenter(longest_cell);
    if (combo) {
      // When both numbers appear they are pushed apart from the midpoint in opposite directions,
      // half the set distance each.
      at = combo_point + half;
      combo_point = combo_point - half;
    }
    ShowNumber(s_settings.flying_numbers[FLYING_MATCH], at.x, at.y, longest);
  }
  if (combo)
    ShowNumber(s_settings.flying_numbers[FLYING_COMBO], combo_point.x, combo_point.y, static_cast<int>(lines.size()));
}

// Centres a base picture followed by the digits on the given point. With a base 30 wide and digits
// 20 wide, the value 12 takes 70, so it starts 35 left of x and its first digit 30 further on. A
// value of 0 or less shows the base alone.
void CGameField::ShowNumber(const ScoreFlyingCompoundDesc& desc, float x, float y, int value) {
  const std::string text = value > 0 ? std::to_string(value) : std::string();
  const float width = static_cast<float>(text.size()) * desc.digit_width + desc.base_width;
  const float left = x - width / 2.0f;
  const float top = y - desc.height / 2.0f;
  if (!desc.base_alias.empty())
    AddExplosion(left + desc.base_offset.x, top + desc.base_offset.y, desc.base_alias, 0.0f);
  float at = left + desc.base_width;
  for (char c : text) {
    const size_t digit = static_cast<size_t>(c - '0');
    // A digit the settings lack keeps its room and draws nothing.
    if (digit < desc.digit_aliases.size() && !desc.digit_aliases[digit].empty())
      AddExplosion(at + desc.digit_offset.x, top + desc.digit_offset.y, desc.digit_aliases[digit], desc.digit_scale);
    at += desc.digit_width;
  }
}

// Sends the cell's picture to its bonus button along a bent path and hands it to a flying chip
// with the amount it carries.
void CGameField::FlyBonusChip(int cell, int amount, float delay) {
  const CChipsField::Cell* slot = _chips.GetCell(cell);
  if (!slot || !slot->_chip) return;
  const int resource = slot->_chip->GetDesc() ? slot->_chip->GetDesc()->resource : 0;
  std::vector<std::shared_ptr<zant::AGfxObject>> pictures;
  _chips.CollectCellSprites(cell, pictures, 1);
  std::shared_ptr<zant::CSprite> sprite =
      pictures.empty() ? nullptr : std::dynamic_pointer_cast<zant::CSprite>(pictures.front());
  const CBonusDepot* bonuses = GetBonusDepot();
  const BonusFlightDesc no_flight;
  const BonusFlightDesc& flight = bonuses ? bonuses->GetChipFlight() : no_flight;
  // Without a picture the flight lands at once: the chip must still leave its line and
  // its amount must still arrive.
  if (sprite) {
    const int bonus = resource - kFirstBonusValue;
    const zant::core::vec2 from = sprite->GetPosition();
    zant::core::vec2 to = bonuses ? bonuses->GetBonusDestOffset(bonus) : zant::core::vec2();
    if (_scene) to = to + _scene->GetBonusButtonPosition(bonus);
    zant::core::vec2 middle = from;
    if (flight.mid_point_k.x != 0.0f) {
      // The bend is taken from the vertical distance. From (100, 500) to (300, 100) with a factor
      // of 4, dx is -100 and the middle point moves to x = 200, towards the target. A factor of 0
      // leaves that axis at the start and avoids a division by zero.
      const float dx = (to.y - from.y) / flight.mid_point_k.x;
      middle.x += from.x < to.x ? -dx : dx;
    }
    if (flight.mid_point_k.y != 0.0f) middle.y += (to.y - from.y) / flight.mid_point_k.y;
    auto path = std::make_shared<zant::CTransformEffect>(flight.movement, nullptr);
    path->SetPath(zant::CTransformEffect::mode_absolute, {from, middle, to}, false);
    // The delay lengthens the flight itself.
    path->SetDuration(path->GetDuration() + delay);
    sprite->AddEffect(path);
  }
  auto chip = std::make_shared<CFlyingChip>();
  chip->Init(sprite, amount, resource, flight.trail);
  AddFlyingChip(chip);
  _chips.SetChipState(cell, FLIGHT, true);
}

// Frees a stuck field by breaking up to count random chips. Chips off the puzzles go first, and
// those on puzzles are used only once the others run out. The kills are unscored. The timer is
// stopped here, and Resolve starts it again if there is still no move.
bool CGameField::KillRandomChips(MoveStatData& record, int count) {
  record.kind = MoveStatData::KIND_NO_MOVE_KILL;
  record.time = _statistics.time;
  _no_moves_timer.Stop();
  std::vector<int> off_puzzles;
  std::vector<int> on_puzzles;
  for (int cell = 0; cell < _chips.GetCellCount(); ++cell) {
    const CChipsField::Cell* slot = _chips.GetCell(cell);
    // Readiness is tested first because the tests after it use the chip without a check of their
    // own.
    if (!_chips.IsChipReady(cell) || slot->_chip->IsLocked() || slot->_freeze_count > 0 || _chips.IsMultiBall(cell))
      continue;
    (_tiles.GetPuzzleCount(cell) == 0 ? off_puzzles : on_puzzles).push_back(cell);
  }
  bool broke = false;
  for (int i = 0; i < count; ++i) {
    std::vector<int>& candidates = off_puzzles.empty() ? on_puzzles : off_puzzles;
    if (candidates.empty()) break;
    const int pick = zant::core::Random(0, static_cast<int>(candidates.size()) - 1);
    if (DestroyCells(candidates[pick], 1, false)) broke = true;
    // The picked cell is replaced by the last one, so no cell is drawn twice and the order, which
    // does not matter here, is not kept.
    candidates[pick] = candidates.back();
    candidates.pop_back();
  }
  return broke;
}

// Tests every cell at the moment it is reached, so a ball already set off by an earlier one's
// shape is not counted again unless it is still ready.
bool CGameField::BreakAllPrizeBalls() {
  bool broke = false;
  for (int cell = 0; cell < _chips.GetCellCount(); ++cell)
    if (_chips.IsChipReady(cell) && _chips.IsPrizeBall(cell) && DestroyCells(cell, 1, true)) broke = true;
  return broke;
}

bool CGameField::DestroyCells(int cell, int hits, bool score) { return BreakCell(cell, hits, score, nullptr, false); }
