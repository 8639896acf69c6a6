// gui_demo's scene: one dialog of a layout, with the scene as the dialog's outer receiver.
// After the first presented frame it prints a `bounds` line for every widget with an id
// in the dialog's tree and then `ready`; afterwards it prints a control's line again
// whenever its bounds change. With echo it prints one line per receiver event.
#pragma once

#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "BoundsLines.h"
#include "core/rect.h"
#include "gui/AScene.h"
#include "gui/IGuiEventReceiver.h"

namespace zant {
class CGuiButtonGroup;
class CGuiCheckBox;
class CGuiDialog;
class CGuiTextEdit;
class CGuiTrackBar;
}  // namespace zant

namespace zant::demo {

class GuiDemoScene final : public AScene, public IGuiEventReceiver {
public:
  // frames 0: until Escape or the window closes; hold keeps running after `frames`.
  GuiDemoScene(std::string layout, std::string dialog, bool echo, unsigned frames, bool hold, std::ostream& out);
  ~GuiDemoScene() override;

  using AWidget::OnMouseEnter;
  using AWidget::OnMouseHold;
  using AWidget::OnMouseLeave;

  void ProcessInput(float dt) override;
  bool Update(float dt) override;
  // The frame `frames` (the last one), so a screenshot can be taken of it.
  bool IsLastFrame() const { return _frames != 0 && _updates == _frames; }

  void OnDialogClick(CGuiDialog* dialog) override;
  void OnMouseEnter(AWidget* control) override { Echo("mouse_enter", control); }
  void OnMouseLeave(AWidget* control) override { Echo("mouse_leave", control); }
  void OnMouseHold(AWidget* control) override { Echo("mouse_hold", control); }
  void OnPress(AWidget* control) override { Echo("press", control); }
  void OnRelease(AWidget* control) override { Echo("release", control); }
  void OnClick(AWidget* control) override { Echo("click", control); }
  void OnLock(AWidget* control) override { Echo("lock", control); }
  void OnUnlock(AWidget* control) override { Echo("unlock", control); }
  void OnButtonDown(AWidget* control, int button) override { Echo("button_down", control, button); }
  void OnButtonUp(AWidget* control, int button) override { Echo("button_up", control, button); }
  void OnButtonClick(AWidget* control, int button) override { Echo("button_click", control, button); }
  void OnTextRejected(CGuiTextEdit* edit) override;
  void OnTextChanged(CGuiTextEdit* edit) override;
  void OnTextDone(CGuiTextEdit* edit) override;
  // Shows the value on ID_BAR at once and hands it to demo_value.
  void OnValueChanged(CGuiTrackBar* track) override;
  void OnCheckChanged(CGuiCheckBox* check) override;
  // Key 0 shows ID_PAGE1, key 1 ID_PAGE2.
  void OnSelectionChanged(CGuiButtonGroup* group, unsigned key, const std::string& caption) override;

protected:
  bool DoLoad() override;
  void DoUnload() override;

private:
  void Echo(const char* event, AWidget* control, int button = -1);
  // Prints the lines of the dialog and its controls whose bounds changed since they were
  // last printed.
  void PrintBounds();
  void EchoLine(const std::string& line);
  // demo_value's refresh: the track bar's last value, and state 2 from 50 up.
  void CreateDemoValue();

  std::string _layout;
  std::string _dialog_name;
  bool _echo;
  unsigned _frames;
  bool _hold;
  std::ostream& _out;
  unsigned _updates = 0;
  bool _ready = false;
  std::shared_ptr<CGuiDialog> _dialog;
  demo::BoundsLines _bounds;
  int _track_value = 0;
};

}  // namespace zant::demo
