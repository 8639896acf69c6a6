/*
 * Gives GUI controls shared ways to build a label or fill one from XML, to write label attributes
 * back as text, and to test points against widgets and sprites. The functions keep no state of
 * their own. Those that need the locale or the mouse check first that it is alive, and go on
 * without a style or report no hit when it is not.
 */
#include "gui/controls/GuiControlHelpers.h"

#include <charconv>

#include "gui/AWidget.h"
#include "kernel/IMouse.h"
#include "kernel/kernel.h"
#include "objects/GuiLabelDesc.h"
#include "systems/ILocale.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant {

std::shared_ptr<CLabel> CreateGuiLabel(const GuiLabelDesc& desc, float x, float y) {
  const LabelStyle style = engine::locale.IsAlive() ? engine::locale->GetStyle(desc.style) : LabelStyle();
  return std::make_shared<CLabel>(desc.string, style, x, y, 0.0f, 0.0f, desc.angle);
}

void LoadGuiLabel(CLabel& label, const CXmlNode& node, const AWidget& widget) {
  GuiLabelDesc desc;
  ParseLabelDesc(desc, node);
  if (engine::locale.IsAlive()) label.SetStyle(engine::locale->GetStyle(desc.style));
  label.SetAlias(desc.string);
  const float width = widget.GetWidth();
  const float height = widget.GetHeight();
  // Both sides must be positive for a box; a widget of 200 by 0 only passes on its position.
  if (width > 0.0f && height > 0.0f)
    label.SetBox(core::rect(widget.GetX(), widget.GetY(), widget.GetX() + width, widget.GetY() + height), 0.0f);
  else
    label.SetPosition(widget.GetX(), widget.GetY());
  if (desc.angle != 0.0f) label.SetAngle(desc.angle);
}

std::string DescribeGuiLabel(const CXmlNode* node) {
  std::string text = "label";
  if (node == nullptr) return text;
  const std::string string = node->GetAttribute("string");
  const std::string style = node->GetAttribute("style");
  text += " string=\"" + string + "\"";
  // A style equal to the string is left out, so string and style both "title" give only
  // string="title".
  if (!style.empty() && style != string) text += " style=\"" + style + "\"";
  return text;
}

std::string DescribeGuiLabelAngle(float angle) {
  if (angle == 0.0f) return std::string();
  char digits[32];
  // Without a precision, to_chars writes the shortest digits that read back as the same float,
  // whatever the locale: 1.5 gives angle=1.5. It adds no terminating zero, so the end pointer sets
  // the length.
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), angle);
  return "angle=" + std::string(digits, end.ptr);
}

bool HitTestAtMouse(AWidget& widget) {
  if (!kernel::mouse.IsAlive()) return false;
  return widget.ContainsPoint(static_cast<float>(kernel::mouse->GetX()), static_cast<float>(kernel::mouse->GetY()));
}

bool HitTestAny(const std::vector<std::shared_ptr<CSprite>>& sprites, float x, float y, int threshold) {
  for (const std::shared_ptr<CSprite>& sprite : sprites)
    if (sprite && sprite->HitTest(x, y, threshold)) return true;
  return false;
}

}  // namespace zant
