// The push button: a control with a visual state, a click mode and two sounds, which
// turns the widget's mouse hooks into a small state machine and reports to its receiver.
// Glyphs and buttons show the states; track bars and button groups build on them.
#pragma once

#include <string>

#include "gui/controls/CGuiControl.h"
#include "resources/GuiGlyphDesc.h"

namespace zant {

class AGuiBaseButton : public CGuiControl {
public:
  using ButtonMode = zant::ButtonMode;
  enum ButtonState : int { NORMAL = 0, HOVER = 1, PRESSED = 2, DISABLED = 3 };

  // From a layout: keyboard mode 2 (TAB reaches it), mouse mode 1.
  AGuiBaseButton(const CXmlNode& node, IGuiEventReceiver* receiver);
  // From code: the same modes, opened, at (x, y).
  AGuiBaseButton(float x, float y, IGuiEventReceiver* receiver);
  ~AGuiBaseButton() override;

  // Stores a changed state and shows it; no event, no sound.
  void SetState(int state);
  int GetState() const { return _state; }
  bool IsPressed() const { return _state == PRESSED; }
  bool IsLocked() const { return _locked; }
  int GetMode() const { return _mode; }
  // Presses or releases from code with the notifications of a click; silent skips the
  // press sound.
  void SetPushed(bool pushed, bool silent);

  void OnEnable() override;
  void OnDisable() override;
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  void OnCaptureLost() override;
  void OnLeftDown() override;
  void OnLeftUp() override;
  void OnRightDown() override;
  void OnRightUp() override;

protected:
  // What every kind gives the button.
  struct KindBase {
    float width = 0.0f;
    float height = 0.0f;
    int mode = CLICK;
    const std::string* hover_sound = nullptr;
    const std::string* pressed_sound = nullptr;
  };

  // Null: one warning, and the button stays in state -1. The node's non-empty `mode`
  // replaces the kind's.
  bool ApplyKind(const KindBase* kind, const CXmlNode* node);
  virtual void ApplyState(int state) = 0;
  void PlayPressSound(bool was_pressed);

  int _state = -1;
  int _saved_state = -1;
  bool _locked = false;
  int _mode = CLICK;
  std::string _hover_sound;
  std::string _press_sound;
};

}  // namespace zant
