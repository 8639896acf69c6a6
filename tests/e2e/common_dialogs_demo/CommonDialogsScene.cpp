#include "CommonDialogsScene.h"

#include <cstdio>

#include "kernel/IGraphics.h"
#include "kernel/IKeyboard.h"
#include "kernel/IMouse.h"
#include "kernel/Keys.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/ISoundCache.h"
#include "resources/IXmlCache.h"
#include "resources/resources.h"
#include "scenes/common/intro_dialog.h"
#include "scenes/common/timeline.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::common_dialogs_demo {

namespace {

// Light and flat, so the dialogs' fades and dimming show against it.
constexpr uint32_t kBackdrop = 0xFFE6E1D3;
// Key S held runs the dialogs at this fraction of their pace.
constexpr float kSlowMotion = 1.0f / 16.0f;
// More than a frame's rounding, less than the fast-forward's smallest pass (0.1 s).
constexpr float kSkipNoticed = 0.05f;
// "ready" once this many frames were presented.
constexpr unsigned kReadyAfter = 2;

}  // namespace

CommonDialogsScene::CommonDialogsScene(const DemoConfig& config, std::ostream& out)
    : AScene("common_dialogs"), _config(config), _out(out), _bounds(out) {
  _entries = {
      {"intro", "Settings/Scenes/Common/intro_dialog.xml", "IntroDialog", 4, keys::kI, nullptr, Closed, 0.0f},
      {"outro", "Settings/Scenes/Common/outro_dialog.xml", "OutroDialog", 5, keys::kO, nullptr, Closed, 0.0f},
  };
}

CommonDialogsScene::~CommonDialogsScene() = default;

bool CommonDialogsScene::DoLoad() { return true; }

void CommonDialogsScene::DoUnload() {
  for (Entry& entry : _entries) {
    if (!entry.dialog) continue;
    entry.dialog->DetachFromParent();
    entry.dialog.reset();
    if (resources::sounds.IsAlive()) resources::sounds->UnloadGroup(entry.sound_group);
  }
}

bool CommonDialogsScene::AnyDialogShown() const {
  for (const Entry& entry : _entries)
    if (entry.dialog && entry.dialog->IsVisible()) return true;
  return false;
}

bool CommonDialogsScene::OpenDialog(const std::string& name) {
  if (AnyDialogShown()) return false;
  for (Entry& entry : _entries) {
    if (name != entry.name) continue;
    if (!entry.dialog) {
      // As the game loads them: on demand, with the samples of the dialog's own group.
      if (resources::sounds.IsAlive()) resources::sounds->LoadGroup(entry.sound_group);
      const xml_file_ptr file = resources::xml.IsAlive() ? resources::xml->GetFile(entry.file) : xml_file_ptr();
      const CXmlNode node = file ? file->GetNode("/Dialogs").GetChild(entry.element) : CXmlNode();
      if (!node.IsValid()) log::Warning("Common dialogs demo: %s has no Dialogs/%s.", entry.file, entry.element);
      // An invalid node still makes a dialog: it has no script and closes itself.
      entry.dialog = std::make_shared<CIntroDialog>(node, nullptr);
      AddChild(entry.dialog);
    }
    entry.dialog->Open();
    return true;
  }
  return false;
}

void CommonDialogsScene::ReadKeys() {
  if (!kernel::keyboard.IsAlive()) return;
  IKeyboard& keyboard = *kernel::keyboard.Get();
  // An open dialog takes Escape itself and closes.
  if (keyboard.IsKeyPressed(keys::kEscape) && !AnyDialogShown()) Finish(0);
  if (_holding) return;
  for (const Entry& entry : _entries)
    if (keyboard.IsKeyPressed(entry.key)) OpenDialog(entry.name);
  const bool slow = keyboard.IsKeyDown(keys::kS);
  if (slow != _slow) Say(slow ? "slow on" : "slow off");
  _slow = slow;
}

void CommonDialogsScene::ProcessInput(float dt) {
  ReadKeys();
  if (_holding) return;
  if (_config.echo_events && kernel::mouse.IsAlive()) {
    // A script holds the button until the demo has seen it go down, and up.
    IMouse& mouse = *kernel::mouse.Get();
    const std::string at = std::to_string(mouse.GetX()) + " " + std::to_string(mouse.GetY());
    if (mouse.IsButtonPressed(0)) Say("press " + at);
    if (mouse.IsButtonReleased(0)) Say("release " + at);
  }
  AScene::ProcessInput(dt);
}

bool CommonDialogsScene::Update(float dt) {
  if (_holding) return !IsFinished();
  const float step = _slow ? dt * kSlowMotion : dt;
  for (Entry& entry : _entries) entry.clock = ScriptClock(entry);
  const bool running = AScene::Update(step);
  ++_updates;
  WatchSkips(step);
  WatchDialogs();
  // The frame before this update has been presented.
  if (_config.dump_bounds && _updates >= 2) PrintBounds();
  if (_updates == kReadyAfter + 1) Say("ready");
  // Frame N is still drawn and presented; the update after it ends the run.
  if (_config.frames != 0 && _updates > _config.frames) {
    if (!_config.hold) return false;
    _holding = true;
    Say("holding");
  }
  return running;
}

void CommonDialogsScene::DoRender() {
  if (kernel::graphics.IsAlive()) kernel::graphics->Clear(kBackdrop, 1);
}

void CommonDialogsScene::WatchDialogs() {
  for (Entry& entry : _entries) {
    const int state = entry.dialog ? entry.dialog->GetOpenState() : Closed;
    if (state == entry.state) continue;
    if (_config.echo_events && state == Opened) Say(std::string("opened dialog=") + entry.name);
    if (_config.echo_events && state == Closed) Say(std::string("closed dialog=") + entry.name);
    entry.state = state;
  }
}

float CommonDialogsScene::ScriptClock(const Entry& entry) {
  return entry.dialog && entry.dialog->GetTimeline() ? entry.dialog->GetTimeline()->GetTime() : 0.0f;
}

// A script clock that moved on by more than the frame's step jumped to a skip point.
void CommonDialogsScene::WatchSkips(float step) {
  for (const Entry& entry : _entries) {
    if (!_config.echo_events || !entry.dialog || !entry.dialog->IsVisible()) continue;
    const float now = ScriptClock(entry);
    if (now - entry.clock <= step + kSkipNoticed) continue;
    char line[96];
    std::snprintf(line, sizeof line, "skipped dialog=%s from=%.2f to=%.2f", entry.name,
                  static_cast<double>(entry.clock), static_cast<double>(now));
    Say(line);
  }
}

void CommonDialogsScene::PrintBounds() {
  for (const Entry& entry : _entries)
    if (entry.dialog && entry.dialog->IsVisible()) _bounds.PrintTree(*entry.dialog, true);
}

void CommonDialogsScene::Say(const std::string& line) { _out << line << std::endl; }

}  // namespace zant::common_dialogs_demo
