// Whoever builds controls and dialogs hears what happened to them through this
// interface: a dialog is one, or the outer receiver given when it was built. Every
// operation is empty, so a receiver overrides only what it cares about. Main thread.
#pragma once

#include <string>

namespace zant {

class AWidget;
class CGuiDialog;
class CGuiTextEdit;
class CGuiTrackBar;
class CGuiCheckBox;
class CGuiButtonGroup;

class IGuiEventReceiver {
public:
  virtual void OnDialogClick(CGuiDialog*) {}
  // Button 1: the right button released over a hovered dialog.
  virtual void OnDialogButtonClick(CGuiDialog*, int /*button*/) {}
  virtual void OnMouseEnter(AWidget*) {}
  virtual void OnMouseLeave(AWidget*) {}
  virtual void OnMouseHold(AWidget*) {}
  virtual void OnPress(AWidget*) {}
  virtual void OnRelease(AWidget*) {}
  virtual void OnClick(AWidget*) {}
  virtual void OnLock(AWidget*) {}
  virtual void OnUnlock(AWidget*) {}
  // A button other than the left one; images and buttons pass 1 for the right one.
  virtual void OnButtonDown(AWidget*, int /*button*/) {}
  virtual void OnButtonUp(AWidget*, int /*button*/) {}
  virtual void OnButtonClick(AWidget*, int /*button*/) {}
  virtual void OnTextRejected(CGuiTextEdit*) {}
  virtual void OnTextChanged(CGuiTextEdit*) {}
  virtual void OnTextDone(CGuiTextEdit*) {}
  virtual void OnValueChanged(CGuiTrackBar*) {}
  virtual void OnCheckChanged(CGuiCheckBox*) {}
  virtual void OnSelectionChanged(CGuiButtonGroup*, unsigned /*key*/, const std::string& /*caption*/) {}

  virtual ~IGuiEventReceiver() = default;
};

}  // namespace zant
