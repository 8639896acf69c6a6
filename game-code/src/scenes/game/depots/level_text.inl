// The cell walk of the level format, shared by every reader.
#pragma once

#include "xml/CXmlNode.h"

template <class Visit>
void ForEachLevelCell(const zant::CXmlNode& field, int width, int height, Visit visit) {
  for (zant::CXmlNode cell = field.GetChild("Cell"); cell.IsValid(); cell.MoveToNextSibling("Cell")) {
    int x = 0;
    int y = 0;
    cell.ReadFields({zant::XmlField::Int("x", x), zant::XmlField::Int("y", y)});
    if (x < 0 || y < 0 || x >= width || y >= height) continue;
    visit(x, y, cell.GetChild("Tile"), cell.GetChild("Ball"));
  }
}
