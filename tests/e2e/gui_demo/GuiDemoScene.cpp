#include "GuiDemoScene.h"

#include <cmath>

#include "gui/CGuiDialog.h"
#include "kernel/IKeyboard.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/IXmlCache.h"
#include "resources/resources.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::demo {

namespace {

constexpr int kGuiDemoEscape = 1;  // set-1 scan code

int GuiDemoRound(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

GuiDemoScene::GuiDemoScene(std::string layout, std::string dialog, bool echo, unsigned frames, bool hold,
                           std::ostream& out)
    : AScene("gui_demo"),
      _layout(std::move(layout)),
      _dialog_name(std::move(dialog)),
      _echo(echo),
      _frames(frames),
      _hold(hold),
      _out(out) {}

GuiDemoScene::~GuiDemoScene() = default;

bool GuiDemoScene::DoLoad() {
  if (!resources::xml.IsAlive()) return false;
  const xml_file_ptr file = resources::xml->GetFile(_layout);
  if (!file) {
    log::Warning("gui_demo: cannot read the layout %s.", _layout.c_str());
    return false;
  }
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
  if (kernel::keyboard.IsAlive() && kernel::keyboard->IsKeyPressed(kGuiDemoEscape)) Finish(0);
  AScene::ProcessInput(dt);
}

bool GuiDemoScene::Update(float dt) {
  const bool running = AScene::Update(dt);
  ++_updates;
  // The frame before this update has been presented.
  if (_updates >= 2) {
    PrintBounds();
    if (!_ready) {
      _ready = true;
      _out << "ready" << std::endl;
    }
  }
  if (_frames != 0 && _updates > _frames && !_hold) return false;
  return running;
}

void GuiDemoScene::PrintBounds() {
  if (!_dialog) return;
  PrintBoundsOf(*_dialog);
  _dialog->ForEachChild([this](const std::shared_ptr<AWidget>& child) { PrintBoundsOf(*child); });
}

void GuiDemoScene::PrintBoundsOf(AWidget& widget) {
  if (widget.GetId().empty()) return;
  const core::rect bounds = widget.GetBounds();
  const core::int_rect rounded(GuiDemoRound(bounds.left), GuiDemoRound(bounds.top), GuiDemoRound(bounds.right),
                               GuiDemoRound(bounds.bottom));
  const auto printed = _printed.find(widget.GetId());
  if (printed != _printed.end() && printed->second == rounded) return;
  _printed[widget.GetId()] = rounded;
  _out << "bounds id=" << widget.GetId() << " " << rounded.left << " " << rounded.top << " " << rounded.right << " "
       << rounded.bottom << std::endl;
}

void GuiDemoScene::OnDialogClick(CGuiDialog* dialog) {
  if (_echo) _out << "dialog_click id=" << dialog->GetId() << std::endl;
}

void GuiDemoScene::Echo(const char* event, AWidget* control, int button) {
  if (!_echo) return;
  _out << event << " id=" << control->GetId();
  if (button >= 0) _out << " button=" << button;
  _out << std::endl;
}

}  // namespace zant::demo
