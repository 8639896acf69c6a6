/*
 * Implements a two-state box with an optional caption. The constructor takes the look from a
 * registered kind or from the node itself, and ApplyKind turns either into the box sprite, the
 * check sprite and the caption; each of them may be missing, so the other methods test before use.
 * A click runs from OnLeftDown to OnLeftUp, linked by _pressed, and flips _checked. SetChecked
 * changes the same flag from code, and both ways tell the receiver through OnCheckChanged.
 */
#include "gui/controls/CGuiCheckBox.h"

#include "core/picture.h"
#include "gui/IGuiEventReceiver.h"
#include "gui/controls/GuiControlHelpers.h"
#include "kernel/SafeLog.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "objects/GuiLabelDesc.h"
#include "resources/GuiCheckBoxDesc.h"
#include "resources/IGuiCache.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

// The caption starts this far right of the box.
constexpr float kCheckBoxCaptionGap = 5.0f;

void PlayCheckBoxSound(const std::string& alias) {
  if (!alias.empty() && engine::media.IsAlive()) engine::media->PlaySound(alias);
}

std::shared_ptr<CSprite> MakeCheckBoxSprite(const std::string& alias, float x, float y, const core::vec2& size) {
  if (!resources::sprites.IsAlive()) return {};
  return std::make_shared<CSprite>(resources::sprites->GetSprite(alias), x, y, size.x, size.y, 0.0f);
}

}  // namespace

CGuiCheckBox::CGuiCheckBox(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 2, 1) {
  const std::string kind_name = node.GetAttribute("kind");
  const GuiCheckBoxDesc* kind = resources::gui.IsAlive() ? resources::gui->GetCheckBoxKind(kind_name.c_str()) : nullptr;
  if (kind != nullptr) {
    ApplyKind(kind, node);
    return;
  }
  // With no registered kind the node itself describes the box. inline_kind dies with the
  // constructor, so ApplyKind must copy whatever it keeps.
  GuiCheckBoxDesc inline_kind;
  ParseCheckBoxKind(node, inline_kind);
  ApplyKind(&inline_kind, node);
}

CGuiCheckBox::~CGuiCheckBox() = default;

void CGuiCheckBox::ApplyKind(const GuiCheckBoxDesc* kind, const CXmlNode& node) {
  if (kind == nullptr) {
    log::Warning("Check box '%s': kind not set. Control ignored.", GetId().c_str());
    return;
  }
  _box = MakeCheckBoxSprite(kind->box_sprite, GetX() + kind->box_offset.x, GetY() + kind->box_offset.y, kind->box_size);
  _check = MakeCheckBoxSprite(kind->check_sprite, GetX() + kind->check_offset.x, GetY() + kind->check_offset.y,
                              kind->check_size);
  _hover_sound = kind->hover_sound;
  _press_sound = kind->pressed_sound;

  const CXmlNode caption_node = node.GetChild("Caption");
  if (!caption_node.IsValid()) return;
  GuiLabelDesc desc;
  ParseLabelDesc(desc, caption_node);
  const core::vec2 offset = caption_node.GetAttributeVec2("offset", core::vec2());
  _caption = CreateGuiLabel(desc, 0.0f, 0.0f);
  // A missing box counts as size 0. With the control at (100, 50), a 20 by 20 box, a caption 12
  // high and no offset, the caption lands at x = 100 + 20 + 5 = 125 and y = 50 + 10 - 6 = 54,
  // level with the middle of the box.
  const float box_width = _box ? _box->GetWidth() : 0.0f;
  const float box_height = _box ? _box->GetHeight() : 0.0f;
  _caption->SetPosition(GetX() + box_width + kCheckBoxCaptionGap + offset.x,
                        GetY() + offset.y + box_height / 2.0f - _caption->GetHeight() / 2.0f);
}

void CGuiCheckBox::SetChecked(bool checked) {
  core::picture::Changed();
  // _checked is stored before the receiver is called, so a receiver that sets the same value again
  // from OnCheckChanged stops here instead of recursing.
  if (checked == _checked) return;
  _checked = checked;
  if (_receiver != nullptr) _receiver->OnCheckChanged(this);
}

// x and y hold the new position while GetX and GetY still give the old one. The parts have their
// own offsets, so they move by the difference.
bool CGuiCheckBox::OnMoving(float& x, float& y) {
  const float dx = x - GetX();
  const float dy = y - GetY();
  for (CSprite* sprite : {_box.get(), _check.get()})
    if (sprite != nullptr) sprite->MoveBy(dx, dy);
  if (_caption) _caption->MoveBy(dx, dy);
  return true;
}

// Only the box takes the mouse; the caption is outside the hit area.
bool CGuiCheckBox::ContainsPoint(float x, float y) { return _box && _box->HitTest(x, y, _mouse_transparency); }

void CGuiCheckBox::OnMouseEnter() {
  PlayCheckBoxSound(_hover_sound);
  CGuiControl::OnMouseEnter();
}

void CGuiCheckBox::OnCaptureLost() { _pressed = 0; }

void CGuiCheckBox::OnLeftDown() {
  PlayCheckBoxSound(_press_sound);
  _pressed = 1;
}

// The container calls this before it releases the capture, so _pressed still holds.
void CGuiCheckBox::OnLeftUp() {
  // The press must have begun on this control and the mouse must still be over it, so dragging off
  // before letting go cancels the toggle.
  if (_pressed != 1 || !IsHovered()) return;
  _checked = !_checked;
  if (_receiver != nullptr) _receiver->OnCheckChanged(this);
}

bool CGuiCheckBox::DoUpdate(float dt) {
  if (_box) _box->Update(dt);
  if (_caption) _caption->Update(dt);
  // The check's animation stands still while the box is unchecked.
  if (_check && _checked) _check->Update(dt);
  return true;
}

void CGuiCheckBox::DoRender() {
  if (_box && _box->IsVisible()) _box->Render();
  if (_caption && _caption->IsVisible()) _caption->Render();
  if (_check && _checked && _check->IsVisible()) _check->Render();
}

std::string CGuiCheckBox::Describe(CXmlNode* node) { return DescribeControl("checkbox", "kind", node); }

core::rect CGuiCheckBox::GetBounds() {
  core::rect bounds;
  if (_box) ExtendBounds(bounds, _box->GetBounds());
  if (_check) ExtendBounds(bounds, _check->GetBounds());
  if (_caption) ExtendBounds(bounds, _caption->GetBounds());
  return bounds;
}

}  // namespace zant
