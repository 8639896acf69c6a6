// The controls registry (engine::controls): turns a layout's Control element into a
// widget by the element's type attribute. The engine registers its control types when
// the registry is made; the game adds its own before the first layout loads. A name
// registered again replaces the older factory for later lookups. Main thread only.
#pragma once

#include <string>

namespace zant {

class AWidget;
class CXmlNode;
class IGuiEventReceiver;

// Makes a new control from its element; the caller owns the answer. A failing control
// constructor throws through CreateControl.
using control_factory = AWidget* (*)(const CXmlNode& node, IGuiEventReceiver* receiver);

class IControls {
public:
  // Type names are exact and case-sensitive; nothing is validated.
  virtual void RegisterControlType(const std::string& type, control_factory factory) = 0;
  // Null for an invalid node or an empty type (silently) and for an unknown type
  // ("Error: unknown control type: %s").
  virtual AWidget* CreateControl(const CXmlNode& node, IGuiEventReceiver* receiver) = 0;

  virtual ~IControls() = default;
};

}  // namespace zant
