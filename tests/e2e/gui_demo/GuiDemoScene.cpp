/*
 * Loads one dialog from a layout and writes what happens to it as text lines, for a reader that
 * follows the output. DoLoad builds the dialog with this scene as its receiver, so control events
 * arrive in the On... methods, which print through Echo or EchoLine when echo is on. Some handlers
 * also act: the track bar feeds two progress bars and demo_value, and a button group turns pages.
 * Update counts frames, and that count decides when bounds and "ready" are printed and when the
 * scene ends.
 */
#include "GuiDemoScene.h"

#include <cmath>

#include "ButtonEdgeLines.h"
#include "gui/CGuiDialog.h"
#include "gui/controls/AGuiBaseButton.h"
#include "gui/controls/CGuiButtonGroup.h"
#include "gui/controls/CGuiCheckBox.h"
#include "gui/controls/CGuiPageControl.h"
#include "gui/controls/CGuiProgressBar.h"
#include "gui/controls/CGuiTextEdit.h"
#include "gui/controls/CGuiTrackBar.h"
#include "kernel/IKeyboard.h"
#include "kernel/IMouse.h"
#include "kernel/Keys.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/IXmlCache.h"
#include "resources/resources.h"
#include "systems/CGameValue.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::demo {

namespace {}  // namespace

// _bounds is built from _out, so _out must stay declared before it in the class. The stream is
// held by reference and has to outlive the scene.
GuiDemoScene::GuiDemoScene(std::string layout, std::string dialog, bool echo, unsigned frames, bool hold,
                           std::ostream& out)
    : AScene("gui_demo"),
      _layout(std::move(layout)),
      _dialog_name(std::move(dialog)),
      _echo(echo),
      _frames(frames),
      _hold(hold),
      _out(out),
      _bounds(_out) {}

GuiDemoScene::~GuiDemoScene() = default;

void GuiDemoScene::CreateDemoValue() {
  if (!engine::values.IsAlive() || engine::values->FindValue("demo_value") != nullptr) return;
  // The limits and the index are set inside the refresh: flags raised outside it would be
  // cleared by the next frame's first query.
  engine::values->CreateValue(
      "demo_value",
      [this](CGameValue* value) {
        value->SetValue(_track_value);
        // 49 gives index 0 and 50 gives index 2.
        const int index = _track_value >= 50 ? 2 : 0;
        // The flag is raised only on a real change, and with |= so that flags already set are
        // kept.
        if (value->_index != index) {
          value->_index = index;
          value->_changes |= CGameValue::index_changed;
        }
      },
      core::variant(0), core::variant(0), core::variant(100));
}

bool GuiDemoScene::DoLoad() {
  if (!resources::xml.IsAlive()) return false;
  CreateDemoValue();
  const xml_file_ptr file = resources::xml->GetFile(_layout);
  if (!file) {
    log::Warning("gui_demo: cannot read the layout %s.", _layout.c_str());
    return false;
  }
  // The dialog is looked up by name below the root: "Main" becomes "Dialogs/Main".
  const CXmlNode element = file->GetNode("/*").GetNode("Dialogs/" + _dialog_name);
  if (!element.IsValid()) {
    log::Warning("gui_demo: the layout %s has no dialog %s.", _layout.c_str(), _dialog_name.c_str());
    return false;
  }
  _dialog = std::make_shared<CGuiDialog>(element, this, Opened);
  AddChild(_dialog);
  return true;
}

void GuiDemoScene::DoUnload() {
  if (_dialog) _dialog->DetachFromParent();
  _dialog.reset();
}

void GuiDemoScene::ProcessInput(float dt) {
  if (kernel::keyboard.IsAlive() && kernel::keyboard->IsKeyPressed(keys::kEscape)) Finish(0);
  if (_echo && kernel::mouse.IsAlive()) demo::PrintButtonEdges(*kernel::mouse.Get(), _out);
  AScene::ProcessInput(dt);
}

bool GuiDemoScene::Update(float dt) {
  const bool running = AScene::Update(dt);
  ++_updates;
  // The frame before this update has been presented.
  if (_updates >= 2) {
    // Bounds go out before "ready", so a reader that waits for "ready" already has every position
    // printed by then.
    PrintBounds();
    if (!_ready) {
      _ready = true;
      _out << "ready" << std::endl;
    }
  }
  // With 3 frames, updates 1 to 3 go on and the fourth returns false. IsLastFrame is true after
  // the third, which leaves time for the screenshot.
  if (_frames != 0 && _updates > _frames && !_hold) return false;
  return running;
}

void GuiDemoScene::PrintBounds() {
  if (!_dialog) return;
  // Pages are dialogs: their controls are printed too.
  _bounds.PrintTree(*_dialog, false);
}

void GuiDemoScene::OnDialogClick(CGuiDialog* dialog) {
  if (_echo) _out << "dialog_click id=" << dialog->GetId() << std::endl;
}

void GuiDemoScene::Echo(const char* event, AWidget* control, int button) {
  if (!_echo) return;
  _out << event << " id=" << control->GetId();
  // -1, the default, means the event has no button; button 0 is printed.
  if (button >= 0) _out << " button=" << button;
  // std::endl also flushes, so a program reading through a pipe gets the line at once.
  _out << std::endl;
}

void GuiDemoScene::EchoLine(const std::string& line) {
  if (_echo) _out << line << std::endl;
}

void GuiDemoScene::OnTextRejected(CGuiTextEdit* edit) { EchoLine("text_rejected id=" + edit->GetId()); }

void GuiDemoScene::OnTextChanged(CGuiTextEdit* edit) {
  EchoLine("text_changed id=" + edit->GetId() + " text=" + edit->GetText());
}

void GuiDemoScene::OnTextDone(CGuiTextEdit* edit) {
  EchoLine("text_done id=" + edit->GetId() + " text=" + edit->GetText());
}

void GuiDemoScene::OnValueChanged(CGuiTrackBar* track) {
  EchoLine("value_changed id=" + track->GetId() + " value=" + std::to_string(track->GetValue()));
  // Kept even when there is no dialog, because demo_value's refresh reads it from here later,
  // whereas the bars below are set directly.
  _track_value = track->GetValue();
  if (!_dialog) return;
  if (auto bar = _dialog->FindWidget<CGuiProgressBar>("ID_BAR")) bar->SetValue(static_cast<float>(_track_value), false);
  if (auto levels = _dialog->FindWidget<CGuiProgressBar>("ID_LEVELS"))
    levels->SetValue(static_cast<float>(_track_value), false);
}

void GuiDemoScene::OnCheckChanged(CGuiCheckBox* check) {
  EchoLine("check_changed id=" + check->GetId() + " checked=" + (check->IsChecked() ? "1" : "0"));
}

void GuiDemoScene::OnSelectionChanged(CGuiButtonGroup* group, unsigned key, const std::string& caption) {
  // The cast shows the largest unsigned key as -1 instead of 4294967295.
  EchoLine("selection_changed id=" + group->GetId() + " key=" + std::to_string(static_cast<int>(key)) +
           " caption=" + caption);
  if (!_dialog) return;
  if (auto pages = _dialog->FindWidget<CGuiPageControl>("ID_PAGES")) {
    // Any other key leaves the current page as it is.
    if (key == 0) pages->SetPage("ID_PAGE1");
    if (key == 1) pages->SetPage("ID_PAGE2");
  }
}

}  // namespace zant::demo
