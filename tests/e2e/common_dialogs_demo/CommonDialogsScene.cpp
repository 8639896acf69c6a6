#include "CommonDialogsScene.h"

#include <algorithm>
#include <cstdio>

#include "core/clock.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiPageControl.h"
#include "gui/controls/CGuiTrackBar.h"
#include "kernel/IAudio.h"
#include "kernel/IGraphics.h"
#include "kernel/IKeyboard.h"
#include "kernel/IMouse.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "resources/IXmlCache.h"
#include "resources/resources.h"
#include "scenes/common/adventure_top_panel.h"
#include "scenes/common/common_dialogs.h"
#include "scenes/common/help_dialog.h"
#include "scenes/common/intro_dialog.h"
#include "scenes/common/pause_dialog.h"
#include "scenes/common/timeline.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/hint_arrow_data.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/user.h"
#include "user/user_event_data.h"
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
// The tutorial hint's target: a cell or a button of the field, centred at the mouse.
constexpr float kHintTargetSize = 180.0f;
// The top panel's level, and how long its countdown runs before the danger begins.
constexpr float kLevelTime = 60.0f;
constexpr float kSecondsBeforeDanger = 3.0f;
constexpr const char* kLayout = "Settings/Scenes/Common/common_dialogs.xml";
constexpr const char* kTimeLeft = "GV_LEVEL_TIME_LEFT";

// The level's play time, as the game scene keeps it: it runs only while the top panel
// counts down.
double g_play_seconds = 0.0;
uint32_t PlayClockMs() { return static_cast<uint32_t>(g_play_seconds * 1000.0); }

float DangerStartPercent() {
  const xml_file_ptr file = resources::xml.IsAlive() ? resources::xml->GetFile(kLayout) : xml_file_ptr();
  const CXmlNode danger = file ? file->GetNode("/Dialogs/GameTopPanel/Settings/Danger") : CXmlNode();
  return danger.IsValid() ? danger.GetAttributeFloat("start_time_percent", 0.0f) : 0.0f;
}

}  // namespace

CommonDialogsScene::CommonDialogsScene(const DemoConfig& config, std::ostream& out)
    : AScene("common_dialogs"), _config(config), _out(out), _bounds(out) {
  // Nothing leaves the intro and the outro by result: they close themselves.
  _entries = {
      {"pause", keys::kP, {9}, nullptr, Closed, -1, 0.0f},
      {"help", keys::kH, {4}, nullptr, Closed, -1, 0.0f},
      {"tutorial_hint", keys::kT, {2, 3}, nullptr, Closed, -1, 0.0f},
      {"top_panel", keys::kD, {}, nullptr, Closed, -1, 0.0f},
      {"intro", keys::kI, {}, nullptr, Closed, -1, 0.0f},
      {"outro", keys::kO, {}, nullptr, Closed, -1, 0.0f},
  };
}

CommonDialogsScene::~CommonDialogsScene() = default;

bool CommonDialogsScene::DoLoad() {
  _dialogs = std::make_unique<CCommonDialogs>();
  _dialogs->Load(-1);
  _dialogs->SetParent(this);
  Find("pause")->dialog = _dialogs->GetPauseDialog();
  Find("help")->dialog = _dialogs->GetHelpDialog();
  Find("top_panel")->dialog = _dialogs->GetGameTopPanel();
  const float danger_start = kLevelTime * DangerStartPercent() / 100.0f;
  _countdown_start = std::min(kLevelTime, danger_start + kSecondsBeforeDanger);
  g_play_seconds = 0.0;
  core::play_clock::SetSource(&PlayClockMs);
  return true;
}

void CommonDialogsScene::DoUnload() {
  core::play_clock::SetSource(nullptr);
  for (Entry& entry : _entries) entry.dialog.reset();
  if (!_dialogs) return;
  _dialogs->UnloadIntroDialog();
  _dialogs->UnloadOutroDialog();
  _dialogs->CloseAllImmediately();
  _dialogs->SetParent(nullptr);
  _dialogs.reset();
}

CommonDialogsScene::Entry* CommonDialogsScene::Find(const std::string& name) {
  for (Entry& entry : _entries)
    if (name == entry.name) return &entry;
  return nullptr;
}

// The top panel stays under the others; every other dialog asks for the player alone.
bool CommonDialogsScene::AnyModalShown() const {
  for (const Entry& entry : _entries)
    if (entry.key != keys::kD && entry.dialog && entry.dialog->IsVisible()) return true;
  return false;
}

// A tutorial hint as a user event hands it over, aimed at the mouse.
std::shared_ptr<CGuiDialogEx> CommonDialogsScene::PrepareHint() {
  HintArrowData target(1);
  target.has_position = true;
  target.x = kernel::mouse.IsAlive() ? static_cast<float>(kernel::mouse->GetX()) : 0.0f;
  target.y = kernel::mouse.IsAlive() ? static_cast<float>(kernel::mouse->GetY()) : 0.0f;
  target.width = kHintTargetSize;
  target.height = kHintTargetSize;
  UserEventHintData hint;
  hint.kind = UserEventHintData::KIND_TUTORIAL;
  hint.hint = HINT_ARROW;
  hint.page = 0;
  return _dialogs->GetHintDialog(hint, target);
}

void CommonDialogsScene::ToggleTopPanel(Entry& panel) {
  auto top_panel = std::static_pointer_cast<CAdventureTopPanel>(panel.dialog);
  if (top_panel->IsVisible()) {
    top_panel->StopDangerCycle();
    top_panel->Close();
    return;
  }
  top_panel->SetupForGame();
  top_panel->SetLevelTime(kLevelTime);
  _time_left = _countdown_start;
  if (CGameValue* value = engine::values->FindValue(kTimeLeft)) value->SetFloat(_time_left);
  top_panel->Open();
}

bool CommonDialogsScene::OpenDialog(const std::string& name) {
  Entry* entry = Find(name);
  if (!entry || !_dialogs) return false;
  if (entry->key == keys::kD) {
    if (!entry->dialog) return false;
    ToggleTopPanel(*entry);
    return true;
  }
  if (AnyModalShown()) return false;
  if (entry->key == keys::kP) {
    if (CUser* user = GetUser(); user && entry->dialog)
      std::static_pointer_cast<CPauseDialog>(entry->dialog)->SetModeView(user->GetGameMode());
  } else if (entry->key == keys::kT) {
    entry->dialog = PrepareHint();
  } else if (entry->key == keys::kI) {
    // As the game loads them: on demand, with the samples of the dialog's own group.
    if (!_dialogs->GetIntroDialog()) _dialogs->LoadIntroDialog();
    entry->dialog = _dialogs->GetIntroDialog();
  } else if (entry->key == keys::kO) {
    if (!_dialogs->GetOutroDialog()) _dialogs->LoadOutroDialog();
    entry->dialog = _dialogs->GetOutroDialog();
  }
  if (!entry->dialog) return false;
  entry->dialog->Open();
  return true;
}

void CommonDialogsScene::ReadKeys() {
  if (!kernel::keyboard.IsAlive()) return;
  IKeyboard& keyboard = *kernel::keyboard.Get();
  // An open dialog takes Escape itself, or has its own way out; the top panel alone goes
  // with Escape, and the demo with it when nothing shows.
  if (keyboard.IsKeyPressed(keys::kEscape) && !AnyModalShown()) {
    Entry& panel = *Find("top_panel");
    if (panel.dialog && panel.dialog->IsVisible())
      ToggleTopPanel(panel);
    else
      Finish(0);
  }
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
  RunLevelClock(step);
  const bool running = AScene::Update(step);
  ++_updates;
  WatchSkips(step);
  ReadResults();
  // The frame before this update has been presented. Bounds before the opened lines: a
  // script that saw a dialog open finds its controls' places.
  if (_config.dump_bounds && _updates >= 2) PrintBounds();
  WatchDialogs();
  WatchDanger();
  if (_updates == kReadyAfter + 1) Say("ready");
  if (_updates >= kReadyAfter + 1) WatchVolumes();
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

// While the top panel shows, the level's time runs out as a level's does: the play clock
// goes on, the time left goes down, and the panel hears of it every frame.
void CommonDialogsScene::RunLevelClock(float dt) {
  const Entry& panel = *Find("top_panel");
  if (!panel.dialog || !panel.dialog->IsVisible()) return;
  g_play_seconds += dt;
  _time_left = std::max(0.0f, _time_left - dt);
  if (CGameValue* value = engine::values->FindValue(kTimeLeft)) value->SetFloat(_time_left);
  std::static_pointer_cast<CAdventureTopPanel>(panel.dialog)->UpdateDanger(_time_left, false);
}

void CommonDialogsScene::ReadResults() {
  for (Entry& entry : _entries) {
    if (!entry.dialog || !entry.dialog->IsVisible() || entry.key == keys::kI || entry.key == keys::kO) continue;
    const int result = entry.dialog->GetResult();
    if (result == 0) continue;
    if (_config.echo_events) Say(std::string("result dialog=") + entry.name + " value=" + std::to_string(result));
    entry.dialog->SetResult(0);
    if (std::find(entry.leaving.begin(), entry.leaving.end(), result) != entry.leaving.end()) entry.dialog->Close();
  }
}

void CommonDialogsScene::WatchDialogs() {
  for (Entry& entry : _entries) {
    const int state = entry.dialog ? entry.dialog->GetOpenState() : Closed;
    if (state != entry.state) {
      if (_config.echo_events && state == Opened) Say(std::string("opened dialog=") + entry.name);
      if (_config.echo_events && state == Closed) Say(std::string("closed dialog=") + entry.name);
      // A page line follows each opened line.
      if (state == Opened) entry.page = -1;
      entry.state = state;
    }
    if (state != Opened) continue;
    const auto pages = entry.dialog->FindWidget<CGuiPageControl>("ID_PAGES");
    const int page = pages ? pages->GetCurrentPageIndex() : -1;
    if (page == entry.page) continue;
    entry.page = page;
    if (_config.echo_events && page >= 0)
      Say(std::string("page dialog=") + entry.name + " index=" + std::to_string(page));
  }
}

void CommonDialogsScene::WatchVolumes() {
  if (!kernel::audio.IsAlive()) return;
  const int music = kernel::audio->GetMusicVolume();
  const int sound = kernel::audio->GetSoundVolume();
  if (music == _music_volume && sound == _sound_volume) return;
  _music_volume = music;
  _sound_volume = sound;
  if (_config.echo_events) Say("volume music=" + std::to_string(music) + " sound=" + std::to_string(sound));
}

void CommonDialogsScene::WatchDanger() {
  const Entry& panel = *Find("top_panel");
  const bool danger = panel.dialog && std::static_pointer_cast<CAdventureTopPanel>(panel.dialog)->IsDangerRunning();
  if (danger == _danger) return;
  _danger = danger;
  if (_config.echo_events) Say(danger ? "danger dialog=top_panel on" : "danger dialog=top_panel off");
}

float CommonDialogsScene::ScriptClock(const Entry& entry) {
  const auto script = std::dynamic_pointer_cast<CIntroDialog>(entry.dialog);
  return script && script->GetTimeline() ? script->GetTimeline()->GetTime() : 0.0f;
}

// A script clock that moved on by more than the frame's step jumped to a skip point.
void CommonDialogsScene::WatchSkips(float step) {
  for (const Entry& entry : _entries) {
    if (!_config.echo_events || !entry.dialog || !entry.dialog->IsVisible()) continue;
    if (entry.key != keys::kI && entry.key != keys::kO) continue;
    const float now = ScriptClock(entry);
    if (now - entry.clock <= step + kSkipNoticed) continue;
    char line[96];
    std::snprintf(line, sizeof line, "skipped dialog=%s from=%.2f to=%.2f", entry.name,
                  static_cast<double>(entry.clock), static_cast<double>(now));
    Say(line);
  }
}

void CommonDialogsScene::PrintBounds() {
  for (const Entry& entry : _entries) {
    if (!entry.dialog || !entry.dialog->IsVisible()) continue;
    _bounds.PrintTree(*entry.dialog, true);
    PrintThumbs(*entry.dialog);
  }
}

// A track bar's thumb is no widget of its own: "ID/thumb", for a script that drags it.
void CommonDialogsScene::PrintThumbs(AWidget& widget) {
  if (!widget.IsVisible()) return;
  if (auto* bar = dynamic_cast<CGuiTrackBar*>(&widget); bar && bar->GetThumb() && !bar->GetId().empty())
    _bounds.Print(bar->GetId() + "/thumb", bar->GetThumb()->GetBounds());
  if (auto* container = dynamic_cast<AWidgetContainer*>(&widget))
    container->ForEachChild([this](const std::shared_ptr<AWidget>& child) { PrintThumbs(*child); });
}

void CommonDialogsScene::Say(const std::string& line) { _out << line << std::endl; }

}  // namespace zant::common_dialogs_demo
