#include "controls/game_controls.h"

const std::vector<GameControlType>& GameControlTypes() {
  // Rows join as the controls are built, in this order: TIMEWINDER, TROPHY, BEAM,
  // PROGRESSEMITTER, AREA, CIRCLEPROGRESSBAR. Each names GuiControlCreator<T>::Create.
  static const std::vector<GameControlType> rows = {};
  return rows;
}

void RegisterGameControls(zant::IControls& registry) {
  for (const GameControlType& row : GameControlTypes()) registry.RegisterControlType(row.type, row.factory);
}
