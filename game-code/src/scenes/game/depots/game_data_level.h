// The level being played: its field geometry with the conversions between cell indices,
// columns and rows and screen points, its settings and its puzzle looks. Cell index =
// column + row x width, row 0 at the top; -1 means no cell.
#pragma once

#include <string>
#include <vector>

#include "core/point.h"
#include "core/vec2.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/hint_arrow_data.h"
#include "scenes/game/depots/level_text.h"

namespace zant {
class CXmlNode;
}

class IExplosionContainer;

class CLevelDepot {
public:
  // The Level element. A field below 3 by 3 or a zero cell size is fatal.
  explicit CLevelDepot(const zant::CXmlNode& node);

  void Load(const zant::CXmlNode& node);

  int GetCellAt(float x, float y) const;
  int GetCellIndex(int column, int row) const;
  void OffsetField(const zant::core::vec2& delta);
  // Past the last cell: (0, 0), or false with the outputs untouched.
  zant::core::vec2 GetCellCenter(unsigned index) const;
  bool GetCellCenterXY(unsigned index, float& x, float& y) const;
  zant::core::vec2 GetCellCorner(unsigned index) const;
  zant::core::point GetCellCoords(unsigned index) const;
  bool GetCellCoordsXY(unsigned index, int& column, int& row) const;
  HintArrowData GetCellPlacement(unsigned index) const;
  // Look k (from 0); {-1, 0} past the end.
  const PuzzleLook& GetPuzzle(unsigned k) const;
  void AddPuzzleBallProbability(float delta);
  // Replaces _chip_kinds by the chips depot's choice for this level (a fresh level).
  void SelectChips();

  unsigned _cell_count = 0;
  int _field_width = 0;
  int _field_height = 0;
  zant::core::vec2 _field_pos;
  zant::core::vec2 _area_center;
  zant::core::vec2 _field_center;
  float _play_time = 0;
  int _allow_ball_types = 0;
  int _allow_bonus_types = 0;
  float _puzzle_ball_probability_at_start = 0;
  float _puzzle_ball_probability = 0;
  int _puzzle_ball_power = 0;
  std::vector<PuzzleLook> _puzzles;
  // The kinds use_ball_types names, in order; the chips depot must exist to know them.
  std::vector<ChipDesc> _chip_kinds;
  IExplosionContainer* _explosion_container = nullptr;  // the field's; not owned
  float _cell_width = 0;
  float _cell_height = 0;

private:
  void ReadChipKinds(const std::string& use_ball_types);
};
