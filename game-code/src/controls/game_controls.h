// The game's own control types, the one list of them: each row a type name that layouts
// write in a Control element's "type" and the factory the registry calls. The program
// entry and the gallery register them once the engine has started.
#pragma once

#include <vector>

#include "systems/IControls.h"

struct GameControlType {
  const char* type;
  zant::control_factory factory;
};

// The factories of the rows.
zant::AWidget* CreateTimeWinderControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
zant::AWidget* CreateTrophyControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
zant::AWidget* CreateBeamControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
zant::AWidget* CreateProgressEmitterControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
zant::AWidget* CreateAreaControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
zant::AWidget* CreateCircleProgressBarControl(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);

// The rows in registration order.
const std::vector<GameControlType>& GameControlTypes();

// Registers every row with `registry`. The registry replaces a name registered again, so
// a second call changes nothing.
void RegisterGameControls(zant::IControls& registry);
