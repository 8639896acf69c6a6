// The demo's control type SWATCH: a coloured sprite (the `sprite` attribute names it in
// the sprite cache; without one it draws nothing) that reports the pointer's enter,
// leave and rest, and a left click, to its receiver as the engine's controls do.
#pragma once

#include <memory>
#include <string>

#include "gui/AWidget.h"

namespace zant {
class CSprite;
class CXmlNode;
class IGuiEventReceiver;
}  // namespace zant

namespace zant::demo {

class CSwatchControl : public AWidget {
public:
  static constexpr const char* kType = "SWATCH";

  CSwatchControl(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CSwatchControl() override;

  // Registers the type with engine::controls (when it is published).
  static void Register();

  IGuiEventReceiver* GetReceiver() const { return _receiver; }
  int GetClicks() const { return _clicks; }

  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void OnMouseHold() override;
  void OnLeftUp() override;
  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  IGuiEventReceiver* _receiver;
  std::unique_ptr<CSprite> _sprite;
  int _clicks = 0;
};

}  // namespace zant::demo
