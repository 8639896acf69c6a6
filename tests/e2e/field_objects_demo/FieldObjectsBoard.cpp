/*
 * Lays out a fixed grid of field objects, then updates, draws and lists it. Build fills the cells,
 * each a stack of layers with the bottom one first, and the other methods walk those cells in the
 * same order. The first chip is shared between its cell and the state cycling, so a state it takes
 * shows at the next Render.
 */
#include "FieldObjectsBoard.h"

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_field_objects.h"
#include "scenes/game/gamefield/chip_field_object.h"
#include "scenes/game/gamefield/freeze_field_object.h"
#include "scenes/game/gamefield/lock_field_object.h"
#include "scenes/game/gamefield/tile_field_object.h"

namespace zant::demo {

namespace {

// Floors in a checker, as a field lays them.
int FloorTile(int col, int row) { return (col + row) % 2 == 0 ? 1 : 2; }

}  // namespace

FieldObjectsBoard::Cell& FieldObjectsBoard::AddCell(int col, int row) {
  // The reference lasts only until the next push_back, which may move the cells, so Build finishes
  // one cell before it adds another.
  _cells.push_back({col, row, {}});
  return _cells.back();
}

// The layer keeps the kind pointer itself, not a copy of the text, so pass a string literal.
void FieldObjectsBoard::Put(Cell& cell, std::shared_ptr<AFieldObject> object, const char* kind, int type, int state) {
  // With _left 64, column 2 is centred at 64 + 2 * 48 + 24 = 184.
  object->SetPosition(static_cast<float>(CentreX(cell.col)), static_cast<float>(CentreY(cell.row)), false);
  object->SetTypeAndState(type, state);
  cell.layers.push_back({std::move(object), kind});
}

void FieldObjectsBoard::Build(int left, int top) {
  _left = left;
  _top = top;
  _cells.clear();
  std::vector<int> chips;
  // Without a depot the list stays empty: _columns is 0 and only row 4 gets built.
  if (const CFieldObjectsDepot* balls = GetFieldBallsDepot())
    for (const auto& entry : balls->GetTypes()) chips.push_back(entry.first);
  _columns = chips.size();
  const auto floor = [this](Cell& cell) {
    Put(cell, std::make_shared<CTileFieldObject>(), "tile", FloorTile(cell.col, cell.row), DEFAULT);
  };
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < static_cast<int>(_columns); ++col) {
      Cell& cell = AddCell(col, row);
      floor(cell);
      const int chip = chips[static_cast<size_t>(col)];
      if (row == 0 || row == 1)
        Put(cell, std::make_shared<CChipFieldObject>(), "chip", chip, row == 0 ? DEFAULT : SELECT);
      if (row == 2 && col < 2) {
        Put(cell, std::make_shared<CChipFieldObject>(), "chip", chip, DEFAULT);
        Put(cell, std::make_shared<CLockFieldObject>(), "lock", col + 1, DEFAULT);
      }
      if (row == 3 && col < 3) {
        // The cover closes an empty cell; ice lies over a chip.
        if (col > 0) Put(cell, std::make_shared<CChipFieldObject>(), "chip", chip, DEFAULT);
        // The column serves as the type: 0 is the cover, 1 and 2 the ice.
        Put(cell, std::make_shared<CFreezeFieldObject>(), "freeze", col, DEFAULT);
      }
    }
  const int tiles[] = {1, 2, 10, 11};
  for (int col = 0; col < 4; ++col)
    Put(AddCell(col, 4), std::make_shared<CTileFieldObject>(), "tile", tiles[col], DEFAULT);
  // Layer 0 is the floor, so layer 1 of the first cell is its chip.
  _first_chip = _columns > 0 ? _cells[0].layers[1].object : nullptr;
  _cycle = DEFAULT;
}

void FieldObjectsBoard::DumpCells(std::ostream& out) const {
  for (const Cell& cell : _cells) {
    // Needs at least one layer in every cell; Build always puts a tile first.
    const Layer& top = cell.layers.back();
    const AFieldObject& object = *top.object;
    out << "cell " << cell.col << ' ' << cell.row << ' ' << CentreX(cell.col) << ' ' << CentreY(cell.row) << ' '
        << top.kind << ' ' << object.GetType() << ' ' << FieldObjectStateName(object.GetState()) << ' '
        << object.GetStateDesc(object.GetType(), object.GetState()).sprite << '\n';
  }
  out.flush();
}

std::string FieldObjectsBoard::CycleFirstChip() {
  // Moves on even when the chip refuses the state, so one refusal cannot stall the cycle.
  _cycle = (_cycle + 1) % static_cast<int>(kFieldObjectStateCount);
  const bool changed = _first_chip && _first_chip->SetState(_cycle);
  return std::string("state ") + FieldObjectStateName(_cycle) + (changed ? " 1" : " 0");
}

void FieldObjectsBoard::Update(float dt) {
  for (Cell& cell : _cells)
    for (Layer& layer : cell.layers) layer.object->Update(dt);
}

void FieldObjectsBoard::Render() {
  for (Cell& cell : _cells)
    for (Layer& layer : cell.layers) layer.object->Render();
}

}  // namespace zant::demo
