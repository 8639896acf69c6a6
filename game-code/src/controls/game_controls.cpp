/*
 * Ties the type names that layouts use to functions that build the matching widgets.
 * GameControlTypes holds the table, and RegisterGameControls walks it and hands each pair to the
 * registry, which can then call a factory with a layout node and an event receiver. A new control
 * needs both a factory and a row here; a factory without a row stays unknown to the registry.
 */
#include "controls/game_controls.h"

#include "controls/gui_area.h"
#include "controls/gui_beam.h"
#include "controls/gui_circle_progress_bar.h"
#include "controls/gui_progress_emitter.h"
#include "controls/gui_time_winder.h"
#include "controls/gui_trophy.h"
#include "gui/AWidget.h"

// Each names its own creator: the winder, beam and progress emitter inherit a second one
// from their engine control, which makes T::Create ambiguous. The creator's new-expression
// frees the allocation when the constructor throws; the exception goes on.
zant::AWidget* CreateTimeWinderControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver) {
  return zant::GuiControlCreator<CGuiTimeWinder>::Create(node, receiver);
}

zant::AWidget* CreateTrophyControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver) {
  return zant::GuiControlCreator<CGuiTrophy>::Create(node, receiver);
}

zant::AWidget* CreateBeamControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver) {
  return zant::GuiControlCreator<CGuiBeam>::Create(node, receiver);
}

zant::AWidget* CreateProgressEmitterControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver) {
  return zant::GuiControlCreator<CGuiProgressEmitter>::Create(node, receiver);
}

zant::AWidget* CreateAreaControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver) {
  return zant::GuiControlCreator<CGuiArea>::Create(node, receiver);
}

zant::AWidget* CreateCircleProgressBarControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver) {
  return zant::GuiControlCreator<CGuiCircleProgressBarWidget>::Create(node, receiver);
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and does not depend on the order in which static objects of other source files are
// set up.
const std::vector<GameControlType>& GameControlTypes() {
  static const std::vector<GameControlType> rows = {
      {"TIMEWINDER", &CreateTimeWinderControl},
      {"TROPHY", &CreateTrophyControl},
      {"BEAM", &CreateBeamControl},
      {"PROGRESSEMITTER", &CreateProgressEmitterControl},
      {"AREA", &CreateAreaControl},
      {"CIRCLEPROGRESSBAR", &CreateCircleProgressBarControl},
  };
  return rows;
}

// The rows are plain pointers to string literals and functions, so nothing in them can expire
// after registration.
void RegisterGameControls(zant::IControls& registry) {
  for (const GameControlType& row : GameControlTypes()) registry.RegisterControlType(row.type, row.factory);
}
