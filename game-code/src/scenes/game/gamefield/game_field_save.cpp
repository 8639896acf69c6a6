// The game field's level: starting one from its document, the area its tiles take up,
// and keeping it as level text.
#include <algorithm>

#include "core/failure.h"
#include "kernel/SafeLog.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/game_field.h"
#include "user/IPlayerRecord.h"
#include "xml/CXmlNode.h"

// Starts a level afresh when saved is null and resumes one otherwise. The order matters: the depot
// is replaced first because the position, tiles and chips are built on it, and the area can be
// measured only after both have loaded. False comes back only for a damaged saved level; an
// invalid fresh document is fatal.
bool CGameField::LoadLevel(const zant::CXmlNode& level, const LevelPlayStatistics* saved, int level_signature) {
  const bool fresh = saved == nullptr;
  if (!fresh) {
    // A resumed level comes from the player's profile: a damaged one is refused here,
    // before anything is replaced by it, and the caller starts the level afresh.
    std::string reason;
    if (!CheckLevelDocument(level, reason)) {
      zant::log::Error("GameField: saved level is not valid (%s); it is discarded.", reason.c_str());
      DropLevel();
      return false;
    }
  }
  // The fill tiles around the field come with the 3D background.
  const zant::core::vec2 own_offset =
      level.GetChild("Settings").GetAttributeVec2("start_level_emitter_offset", zant::core::vec2());
  _level_emitter_offset = own_offset;
  // The level's own offset is kept apart from the sum with the settings' offset, since
  // SaveLevelState writes the level's own part only.
  _start_emitter_offset = own_offset + s_settings.level_start.offset;

  const zant::CXmlNode field = level.GetChild("Field");
  if (!level.IsValid() || !field.IsValid()) ZANT_CRASH("GameField: level file not found or not valid.");
  // The old depot goes before the new one is created, so pointers into it must not be kept across
  // this point.
  DestroyLevelDepot();
  CreateLevelDepot(level);
  CLevelDepot* depot = GetLevelDepot();
  depot->_explosion_container = this;

  float first_x = 0.0f, first_y = 0.0f, last_x = 0.0f, last_y = 0.0f;
  depot->GetCellCenterXY(0, first_x, first_y);
  depot->GetCellCenterXY(depot->_cell_count - 1, last_x, last_y);
  AssignPosition(first_x, first_y);
  // The size spans from the centre of the first cell to the centre of the last, so it is one cell
  // smaller each way than the drawn field.
  SetSize(last_x - first_x, last_y - first_y);

  if (saved) {
    _statistics = *saved;
  } else {
    _statistics.Reset(level_signature);
  }
  const IPlayerRecord* record = GetPlayerRecord();
  // The first-level hint is for a player starting adventure level 1 anew; resuming that level does
  // not bring it back.
  if (fresh && CurrentGameMode() == GAME_MODE_ADVENTURE && record && record->GetLevel(GAME_MODE_ADVENTURE, 0) == 1) {
    _move_hint.SetMode(CAvailMoveHint::MODE_FIRST_LEVEL);
    _move_hint.ResetCountdown();
  }

  _tiles.Load(field, fresh);
  _chips.Load(level, fresh);

  _mouse_over_mark.Clear();
  _bonus_over_mark.Clear();
  _selection_mark.Clear();
  _bonus_cells.clear();
  _swap.Clear();
  _queued_swap.Clear();
  _prize_chips.clear();
  _explosions.Clear();
  // Swaps, marks, prizes and hints hold cell numbers of the previous level, which may not even
  // exist in this one.
  _move_hint.Reset();
  _move_hint.ClearMoves();
  // A cell of the last level says nothing about this one.
  _hovered_cell = -1;
  _no_moves_timer.Stop();
  // Only noted here; the first DoUpdate starts the timer.
  _no_moves_start_due = _chips.GetMoveCount() == 0;
  _super_timer.Stop();
  _super_moves = 0;

  // Must be set before measuring, as MeasureOccupiedArea returns an empty area without a level.
  _has_level = true;
  _area = MeasureOccupiedArea();
  const CGameCommonDepot* common = GetCommonDepot();
  const float cell_w = common ? common->cell_w : depot->_cell_width;
  const float cell_h = common ? common->cell_h : depot->_cell_height;
  const zant::core::vec2 corner =
      depot->GetCellCorner(static_cast<unsigned>(depot->GetCellIndex(_area.first_column, _area.first_row)));
  // Half the occupied span, counted in whole cells, from the corner of its first cell. Columns 2
  // to 6 with cells 40 wide are 5 cells, so the centre lies 100 to the right of that corner.
  _area_center =
      zant::core::vec2(corner.x + static_cast<float>(_area.last_column - _area.first_column + 1) * cell_w / 2.0f,
                       corner.y + static_cast<float>(_area.last_row - _area.first_row + 1) * cell_h / 2.0f);
  depot->_area_center = _area_center;
  // Played at the end of the appear of a level started afresh.
  _start_emitter.reset();
  if (fresh) CreateStartEmitter();

  _cascade = 0;
  _chain_moves = 0;
  // Lets the field look for ready-made lines once it is first resolved, without waiting for a
  // move.
  _settle_check = true;
  _input_enabled = true;
  _hints_enabled = true;
  _fall_wait = 0.0f;
  _dirty = false;
  _level_result = RESULT_NONE;
  _finished = false;
  _time_carry = 0.0f;
  _result = 0;
  _no_kill_logged = false;
  _heat_divisor_warned = false;
  return true;
}

// Finds the rows from the tiles first, then the columns. The top and bottom rows are measured by
// their tiles, the rows between by the cells in play. With no level, or without a single tile, the
// default area is returned.
OccupiedArea CGameField::MeasureOccupiedArea() const {
  OccupiedArea area;
  const int width = _chips.GetWidth();
  const int height = _chips.GetHeight();
  if (!_has_level || width <= 0 || height <= 0) return area;
  const auto has_tile = [&](int column, int row) { return _tiles.HasTile(column + row * width); };
  const auto playing = [&](int column, int row) {
    return _chips.GetCell(column + row * width)->_cell_state != CChipsField::CELL_INACTIVE;
  };
  int first_row = -1, last_row = -1;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      if (!has_tile(column, row)) continue;
      if (first_row == -1) first_row = row;
      last_row = row;
    }
  }
  if (first_row == -1) return area;
  area.first_row = first_row;
  area.last_row = last_row;
  if (first_row == 0 && last_row == 0) return area;

  int first_column = width - 1, last_column = 0;
  const auto take_span = [&](int from, int to) {
    // Clamped to the field, because the rows in between ask for one column more on each side. In a
    // field 10 wide, playing cells 3 to 6 give 2 to 7, while 0 to 9 stay 0 to 9.
    first_column = std::min(first_column, std::max(from, 0));
    last_column = std::max(last_column, std::min(to, width - 1));
  };
  for (int row = first_row; row <= last_row; ++row) {
    const bool edge_row = row == first_row || row == last_row;
    int from = -1, to = -1;
    for (int column = 0; column < width; ++column) {
      if (edge_row ? !has_tile(column, row) : !playing(column, row)) continue;
      if (from == -1) from = column;
      to = column;
    }
    // A row with nothing in it must not widen the area; its span would be -1 to -1.
    if (from == -1) continue;
    // Between the edge rows the frame tiles lie just outside the playing cells.
    if (edge_row) {
      take_span(from, to);
    } else {
      take_span(from - 1, to + 1);
    }
  }
  area.first_column = first_column;
  area.last_column = last_column;
  return area;
}

// Writes the running level as text plus its statistics, meant to be given back to LoadLevel.
// Without a level the text is emptied and the statistics get the signature -1, so old contents of
// the arguments never pass for a saved level.
bool CGameField::SaveLevelState(std::string& text, LevelPlayStatistics& statistics) const {
  const CLevelDepot* depot = GetLevelDepot();
  if (!_has_level || !depot) {
    text.clear();
    statistics = LevelPlayStatistics(-1);
    return false;
  }
  LevelData data;
  data.play_time = depot->_play_time;
  data.allow_ball_types = depot->_allow_ball_types;
  // The sum with the settings' offset is left out on purpose of the arithmetic: LoadLevel adds
  // that part again, and saving the sum would count it twice.
  data.emitter_offset_x = _level_emitter_offset.x;
  data.emitter_offset_y = _level_emitter_offset.y;
  // Only the types are kept, not the full descriptions of the chips.
  for (const ChipDesc& kind : depot->_chip_kinds) data.use_ball_types.push_back(kind.type);
  data.puzzle_ball_power = depot->_puzzle_ball_power;
  data.puzzle_ball_probability = depot->_puzzle_ball_probability;
  data.puzzle_ball_probability_at_start = depot->_puzzle_ball_probability_at_start;
  data.puzzles = depot->_puzzles;
  data.width = depot->_field_width;
  data.height = depot->_field_height;
  const zant::core::vec2 corner = depot->GetCellCorner(0);
  data.pos_x = corner.x;
  data.pos_y = corner.y;
  // Cells without a tile are kept too when they are in play (a generator, say): left out,
  // the resumed level would lose them and what they hold.
  for (int cell = 0; cell < _chips.GetCellCount(); ++cell) {
    LevelCellData out;
    const bool has_tile = _tiles.WriteTile(cell, out.tile);
    if (!has_tile && _chips.GetCell(cell)->_cell_state == CChipsField::CELL_INACTIVE) continue;
    // Turns the running index into column and row: with a width of 8, cell 19 is column 3 of row
    // 2. Each cell carries its position because skipped cells leave gaps in the list.
    out.x = cell % data.width;
    out.y = cell / data.width;
    _chips.WriteBall(cell, out.ball);
    data.cells.push_back(out);
  }
  text = WriteLevelText(data);
  statistics = _statistics;
  return true;
}
