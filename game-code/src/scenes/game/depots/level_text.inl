// The cell walk of the level format, shared by every reader.
#pragma once

#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

template <class Visit>
void ForEachLevelCell(const zant::CXmlNode& field, int width, int height, Visit visit) {
  const zant::CXmlNodeList cells = field.GetNodes("Cell");
  for (unsigned i = 0; i < cells.GetCount(); ++i) {
    const zant::CXmlNode cell = cells.GetNode(i);
    const int x = cell.GetAttributeInt("x", 0);
    const int y = cell.GetAttributeInt("y", 0);
    if (x < 0 || y < 0 || x >= width || y >= height) continue;
    visit(x, y, cell.GetChild("Tile"), cell.GetChild("Ball"));
  }
}
