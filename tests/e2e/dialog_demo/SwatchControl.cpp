/*
 * Draws one sprite at the widget's place and passes pointer events to the receiver given at
 * construction. Register hands the controls registry a factory that makes a control from a layout
 * node and a receiver.
 */
#include "SwatchControl.h"

#include "gui/IGuiEventReceiver.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/SpriteDesc.h"
#include "resources/resources.h"
#include "systems/IControls.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant::demo {

namespace {
AWidget* MakeSwatchControl(const CXmlNode& node, IGuiEventReceiver* receiver) {
  return new CSwatchControl(node, receiver);
}
}  // namespace

CSwatchControl::CSwatchControl(const CXmlNode& node, IGuiEventReceiver* receiver)
    : AWidget(node, 0, 1, Opened), _receiver(receiver) {
  const std::string alias = node.GetAttribute("sprite");
  // An unknown alias leaves _sprite null: update and render then skip it, while pointer events
  // still reach the receiver.
  if (alias.empty() || !resources::sprites.IsAlive() || !resources::sprites->HasSprite(alias)) return;
  const SpriteDesc& desc = resources::sprites->GetSprite(alias.c_str());
  _sprite = std::make_unique<CSprite>(desc, GetX(), GetY(), GetWidth(), GetHeight(), 0.0f);
}

CSwatchControl::~CSwatchControl() = default;

void CSwatchControl::Register() {
  if (engine::controls.IsAlive()) engine::controls->RegisterControlType(kType, &MakeSwatchControl);
}

void CSwatchControl::OnMouseEnter() {
  if (_receiver) _receiver->OnMouseEnter(this);
}

void CSwatchControl::OnMouseLeave() {
  if (_receiver) _receiver->OnMouseLeave(this);
}

void CSwatchControl::OnMouseHold() {
  if (_receiver) _receiver->OnMouseHold(this);
}

void CSwatchControl::OnLeftUp() {
  // A press dragged off the control and released elsewhere is no click.
  if (!IsHovered()) return;
  ++_clicks;
  if (_receiver) _receiver->OnClick(this);
}

bool CSwatchControl::DoUpdate(float dt) {
  if (_sprite) _sprite->Update(dt);
  return true;
}

void CSwatchControl::DoRender() {
  if (!_sprite) return;
  // The place is copied at each render, so the sprite follows a widget that moves.
  _sprite->SetPosition(GetX(), GetY());
  _sprite->Render();
}

}  // namespace zant::demo
