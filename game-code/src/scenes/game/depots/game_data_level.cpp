/*
 * Turns a level's XML into field geometry, settings, puzzle looks and a chip list, and converts
 * between cell indices, columns and rows, and points. Load reads the field before the settings and
 * takes the cell size from the common depot last; the conversions rely on all of these. They read
 * _field_pos on each call, so OffsetField shifts their later answers, while the two stored centres
 * keep the values from Load. The chip list comes from use_ball_types at first and is replaced when
 * SelectChips runs.
 */
#include "scenes/game/depots/game_data_level.h"

#include <cstdint>

#include "core/convert.h"
#include "core/failure.h"
#include "core/parse.h"
#include "kernel/SafeLog.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_common.h"
#include "xml/CXmlNode.h"

namespace {

const PuzzleLook kNoPuzzleLook{-1, 0.0f};

}  // namespace

CLevelDepot::CLevelDepot(const zant::CXmlNode& node) { Load(node); }

void CLevelDepot::ReadChipKinds(const std::string& use_ball_types) {
  std::vector<std::string> pieces;
  zant::core::Split(use_ball_types, pieces, " ,");
  _chip_kinds.clear();
  const CChipsDepot* chips = GetChipsDepot();
  for (const std::string& piece : pieces) {
    const int type = zant::core::StringToInt(piece);
    // A level kept in a profile may name a kind that later content removed: an entry of
    // type -1 would be a "no chip" inside the level's list.
    const ChipDescEx* found = chips ? chips->FindChip(type) : nullptr;
    if (!found) {
      zant::log::Warning("Level depot: unknown chip type %d in use_ball_types, skipped.", type);
      continue;
    }
    // Only the ChipDesc part is copied, so the availability and use counts stay in the chips depot
    // and later changes there do not reach this level's list.
    _chip_kinds.push_back(static_cast<const ChipDesc&>(*found));
  }
}

void CLevelDepot::SelectChips() {
  CChipsDepot* chips = GetChipsDepot();
  // Without a chips depot the list read by Load is left as it was.
  if (!chips) return;
  chips->SelectLevelChips(_chip_kinds, static_cast<unsigned>(_allow_ball_types),
                          static_cast<unsigned>(_allow_bonus_types));
}

void CLevelDepot::Load(const zant::CXmlNode& node) {
  _puzzles = ReadLevelPuzzles(node);

  const zant::CXmlNode field = node.GetChild("Field");
  // Reset before ReadFields, so that a field it does not fill ends up with these values and not
  // with those of an earlier Load. The settings below follow the same pattern.
  _field_width = 0;
  _field_height = 0;
  _field_pos = {};
  field.ReadFields({zant::XmlField::Int("width", _field_width), zant::XmlField::Int("height", _field_height),
                    zant::XmlField::Float("pos_x", _field_pos.x), zant::XmlField::Float("pos_y", _field_pos.y)});
  // The size is tested before the product is formed, because a negative side cast to uint64_t
  // would become a huge number. The width is also a divisor in the index conversions.
  if (!(_field_width >= 3 && _field_height >= 3))
    zant::core::ReportFailure(zant::core::failure_crash, true, __FILE__, __LINE__,
                              "_field_width >= 3 && _field_height >= 3");
  const uint64_t cells = static_cast<uint64_t>(_field_width) * static_cast<uint64_t>(_field_height);
  _cell_count = static_cast<unsigned>(cells);

  const zant::CXmlNode settings = node.GetChild("Settings");
  _play_time = 0.0f;
  _allow_bonus_types = 1;
  _allow_ball_types = 4;
  _puzzle_ball_probability = 0.0f;
  _puzzle_ball_probability_at_start = 0.0f;
  _puzzle_ball_power = 0;
  std::string use_ball_types;
  settings.ReadFields({zant::XmlField::Float("play_time", _play_time),
                       zant::XmlField::Int("allow_ball_types", _allow_ball_types),
                       zant::XmlField::Float("puzzle_ball_probability", _puzzle_ball_probability),
                       zant::XmlField::Float("puzzle_ball_probability_at_start", _puzzle_ball_probability_at_start),
                       zant::XmlField::Int("puzzle_ball_power", _puzzle_ball_power),
                       zant::XmlField::Text("use_ball_types", use_ball_types)});
  ReadChipKinds(use_ball_types);

  // Without the common depot the level takes the common settings' own defaults.
  const CGameCommonDepot* common = GetCommonDepot();
  _cell_width = common ? common->cell_w : 36.0f;
  _cell_height = common ? common->cell_h : 36.0f;
  // GetCellAt divides by both sizes, so neither may be zero.
  if (!(_cell_width != 0 && _cell_height != 0))
    zant::core::ReportFailure(zant::core::failure_crash, true, __FILE__, __LINE__,
                              "_cell_width != 0 && _cell_height != 0");

  // Half the field's extent plus its position: 10 columns of width 36 with pos_x 20 give 36 * 10 /
  // 2 + 20 = 200.
  _field_center = {_cell_width * _field_width / 2 + _field_pos.x, _cell_height * _field_height / 2 + _field_pos.y};
  _area_center = _field_center;
}

int CLevelDepot::GetCellAt(float x, float y) const {
  const float dx = x - _field_pos.x;
  const float dy = y - _field_pos.y;
  // Written as !(dx >= 0) so that a NaN coordinate also returns -1 instead of reaching the
  // conversion to int. The left and top edges belong to the field, the right and bottom edges do
  // not.
  if (!(dx >= 0) || dx >= _field_width * _cell_width || !(dy >= 0) || dy >= _field_height * _cell_height) return -1;
  // With 36 by 36 cells, 10 columns and the field at (20, 20), the point (100, 60) gives dx 80 and
  // dy 40, so column 2, row 1 and index 12.
  int column = static_cast<int>(dx / _cell_width);
  int row = static_cast<int>(dy / _cell_height);
  // A quotient rounded up onto the far edge stays in the last column or row.
  if (column >= _field_width) column = _field_width - 1;
  if (row >= _field_height) row = _field_height - 1;
  return column + row * _field_width;
}

int CLevelDepot::GetCellIndex(int column, int row) const {
  if (column < 0 || column >= _field_width || row < 0 || row >= _field_height) return -1;
  // The column has to be checked on its own above: in a field 10 wide, column 10 of row 0 would
  // otherwise yield index 10, which is column 0 of row 1.
  return column + row * _field_width;
}

void CLevelDepot::OffsetField(const zant::core::vec2& delta) {
  _field_pos.x += delta.x;
  _field_pos.y += delta.y;
}

zant::core::vec2 CLevelDepot::GetCellCenter(unsigned index) const {
  zant::core::vec2 center;
  GetCellCenterXY(index, center.x, center.y);
  return center;
}

bool CLevelDepot::GetCellCenterXY(unsigned index, float& x, float& y) const {
  // Before a level is loaded _cell_count is 0 and every index is refused here, so the modulo below
  // never meets a width of 0.
  if (index >= _cell_count) return false;
  const unsigned width = static_cast<unsigned>(_field_width);
  // The 0.5 moves from the cell's corner to its middle. Index 12 in a field 10 wide is column 2,
  // so with cell width 36 and position 20 x is 36 * 2.5 + 20 = 110, where GetCellCorner gives 92.
  x = _cell_width * (static_cast<float>(index % width) + 0.5f) + _field_pos.x;
  y = _cell_height * (static_cast<float>(index / width) + 0.5f) + _field_pos.y;
  return true;
}

zant::core::vec2 CLevelDepot::GetCellCorner(unsigned index) const {
  if (index >= _cell_count) return zant::core::vec2();
  const unsigned width = static_cast<unsigned>(_field_width);
  return {_cell_width * static_cast<float>(index % width) + _field_pos.x,
          _cell_height * static_cast<float>(index / width) + _field_pos.y};
}

zant::core::point CLevelDepot::GetCellCoords(unsigned index) const {
  zant::core::point coords;
  GetCellCoordsXY(index, coords.x, coords.y);
  return coords;
}

bool CLevelDepot::GetCellCoordsXY(unsigned index, int& column, int& row) const {
  if (index >= _cell_count) return false;
  const unsigned width = static_cast<unsigned>(_field_width);
  column = static_cast<int>(index % width);
  row = static_cast<int>(index / width);
  return true;
}

HintArrowData CLevelDepot::GetCellPlacement(unsigned index) const {
  HintArrowData placement(1);
  // The size and has_position are set only for a real cell, so callers can tell an index past the
  // end by has_position.
  if (GetCellCenterXY(index, placement.x, placement.y)) {
    placement.has_position = true;
    placement.width = 180.0f;
    placement.height = 180.0f;
  }
  return placement;
}

const PuzzleLook& CLevelDepot::GetPuzzle(unsigned k) const { return k < _puzzles.size() ? _puzzles[k] : kNoPuzzleLook; }

void CLevelDepot::AddPuzzleBallProbability(float delta) {
  _puzzle_ball_probability += delta;
  // A positive probability needs a power of at least 1, so a level that left the power at 0 gets 1
  // here. A power the level set itself is kept, and a later negative delta does not take the 1
  // back.
  if (_puzzle_ball_probability > 0 && _puzzle_ball_power == 0) _puzzle_ball_power = 1;
}
