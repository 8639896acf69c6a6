// The field objects demo's board: 48-pixel cells, one column per chip type of the balls'
// looks. Row 0 holds every chip at rest, row 1 the same chips selected, row 2 chip 1 under
// one lock and chip 2 under two, row 3 the cover and the two ice layers, with a floor tile
// under every cell of rows 0 to 3; row 4 shows the four tile looks alone.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class AFieldObject;

namespace zant::demo {

class FieldObjectsBoard {
public:
  static constexpr int kCell = 48;

  // Builds the board from the four field-object depots and the common depot (which must
  // exist); (left, top) is the first cell's corner in the window.
  void Build(int left, int top);

  // One line a cell: "cell COL ROW X Y OBJECT TYPE STATE ALIAS", the cell's centre in the
  // window, the object drawn last there (chip, lock, freeze or tile), its type and state
  // name, and the sprite alias whose picture shows at the centre.
  void DumpCells(std::ostream& out) const;

  // Key S: the chip at column 0, row 0 is asked for the next of the thirteen states, in
  // turn; answers "state NAME CHANGED" (CHANGED 1 when the chip took it, else 0).
  std::string CycleFirstChip();

  void Update(float dt);
  void Render();

  size_t Columns() const { return _columns; }

private:
  struct Layer {
    std::shared_ptr<AFieldObject> object;
    const char* kind;
  };
  struct Cell {
    int col = 0;
    int row = 0;
    std::vector<Layer> layers;  // in drawing order
  };

  Cell& AddCell(int col, int row);
  void Put(Cell& cell, std::shared_ptr<AFieldObject> object, const char* kind, int type, int state);
  int CentreX(int col) const { return _left + col * kCell + kCell / 2; }
  int CentreY(int row) const { return _top + row * kCell + kCell / 2; }

  int _left = 0;
  int _top = 0;
  size_t _columns = 0;
  std::vector<Cell> _cells;
  std::shared_ptr<AFieldObject> _first_chip;
  int _cycle = 0;  // the state the last S asked for
};

}  // namespace zant::demo
