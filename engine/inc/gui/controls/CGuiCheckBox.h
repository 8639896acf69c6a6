// CHECKBOX: a box sprite, a check sprite drawn over it while checked and an optional
// caption right of the box. A completed left click toggles it.
#pragma once

#include <memory>
#include <string>

#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {

class CLabel;
class CSprite;
struct GuiCheckBoxDesc;

class CGuiCheckBox : public CGuiControl, public GuiControlCreator<CGuiCheckBox> {
public:
  // `kind` from the GUI kinds cache, or else the node itself as an inline kind (a kind
  // without Box or Check is fatal).
  CGuiCheckBox(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiCheckBox() override;

  // Notifies only on a change.
  void SetChecked(bool checked);
  bool IsChecked() const { return _checked; }

  const std::shared_ptr<CSprite>& GetBox() const { return _box; }
  const std::shared_ptr<CSprite>& GetCheck() const { return _check; }
  const std::shared_ptr<CLabel>& GetCaption() const { return _caption; }

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  void OnMouseEnter() override;
  void OnCaptureLost() override;
  void OnLeftDown() override;
  void OnLeftUp() override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  std::string Describe(CXmlNode* node) override;
  core::rect GetBounds() override;

private:
  void ApplyKind(const GuiCheckBoxDesc* kind, const CXmlNode& node);

  int _pressed = 0;
  bool _checked = false;
  std::shared_ptr<CSprite> _box;
  std::shared_ptr<CSprite> _check;
  std::shared_ptr<CLabel> _caption;
  std::string _hover_sound;
  std::string _press_sound;
};

}  // namespace zant
