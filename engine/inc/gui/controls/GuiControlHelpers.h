// What several controls do over their graphic objects: captions from a label
// description, and hit test, draw, update and move over a list of objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/CLabel.h"
#include "objects/CSprite.h"

namespace zant {

class AWidget;
class CXmlNode;
struct GuiLabelDesc;

// The label and winder controls' loading: `string`, `style` and `angle`, then the style,
// the text alias, the box (width and height both above 0) or else the anchor at the
// widget's left and top, and the angle.
void LoadGuiLabel(CLabel& label, const CXmlNode& node, const AWidget& widget);
// `label string="..."` (always), then ` style="..."` when not empty and not the string.
std::string DescribeGuiLabel(const CXmlNode* node);
// "angle=" and the angle in its shortest decimal form; "" for 0.
std::string DescribeGuiLabelAngle(float angle);

// The widget's hit test at the mouse position; false without a mouse.
bool HitTestAtMouse(AWidget& widget);

// The label of desc's text alias in the locale style desc names, at (x, y), without a
// box, turned to desc's angle.
std::shared_ptr<CLabel> CreateGuiLabel(const GuiLabelDesc& desc, float x, float y);

// Grows `running` to cover `part`; a running rectangle that is not valid (right <= left
// or bottom <= top) becomes the part.
void ExtendBounds(core::rect& running, const core::rect& part);

// True at the first sprite whose hit test holds.
bool HitTestAny(const std::vector<std::shared_ptr<CSprite>>& sprites, float x, float y, int threshold);

template <class T>
void RenderAll(const std::vector<std::shared_ptr<T>>& objects) {
  for (const std::shared_ptr<T>& object : objects)
    if (object && object->IsVisible()) object->Render();
}

// Each object's own update, its effects and its after-update step.
template <class T>
void UpdateAll(const std::vector<std::shared_ptr<T>>& objects, float dt) {
  for (const std::shared_ptr<T>& object : objects)
    if (object) object->Update(dt);
}

template <class T>
void MoveAllBy(const std::vector<std::shared_ptr<T>>& objects, float dx, float dy) {
  for (const std::shared_ptr<T>& object : objects)
    if (object) object->MoveBy(dx, dy);
}

}  // namespace zant
