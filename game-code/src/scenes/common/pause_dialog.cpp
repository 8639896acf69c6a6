/*
 * Shows one view of a page control and turns its buttons and volume bars into dialog results and
 * volume changes. SetModeView or SetShopView should pick the view before opening, because DoOpen
 * sets the bars of _current_view only. Button clicks and Escape both end in SetResult. A change of
 * the sound bar restarts a timer, which PostUpdate polls to queue the test sound.
 */
#include "scenes/common/pause_dialog.h"

#include "gui/controls/CGuiPageControl.h"
#include "gui/controls/CGuiTrackBar.h"
#include "kernel/IAudio.h"
#include "kernel/IKeyboard.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "scenes/game/depots/config_depot.h"
#include "scenes/game/depots/depot_providers.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "user/user.h"
#include "xml/CXmlNode.h"

namespace {

struct ButtonResult {
  const char* id;
  int result;
};

constexpr ButtonResult kButtonResults[] = {{"ID_MENU", 4}, {"ID_TOURNEY", 5}, {"ID_BLITZ", 6},
                                           {"ID_HELP", 7}, {"ID_RESTART", 8}, {"ID_BACK", 9}};
// The same number as ID_BACK in the table, so Escape and the back button give one answer.
constexpr int kEscapeResult = 9;

// The config depot keeps what config.xml saves at exit; without one (a demo, a test) the
// kernel alone hears the change.
void SetMusicVolume(int volume) {
  if (CConfigDepot* config = GetConfigDepot()) {
    config->SetMusicVolume(volume);
  } else if (zant::kernel::audio.IsAlive()) {
    zant::kernel::audio->SetMusicVolume(volume);
  }
}

void SetSoundVolume(int volume) {
  if (CConfigDepot* config = GetConfigDepot()) {
    config->SetSoundVolume(volume);
  } else if (zant::kernel::audio.IsAlive()) {
    zant::kernel::audio->SetSoundVolume(volume);
  }
}

}  // namespace

CPauseDialog::CPauseDialog(const zant::CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {
  _views = FindWidgetLogged<zant::CGuiPageControl>("ID_VIEWS");
  _test_sound = node.GetNode("Settings").GetAttribute("test_sound");
}

CPauseDialog::~CPauseDialog() = default;

void CPauseDialog::SelectView(const char* name) {
  // Without the page control there is no view, and DoOpen then leaves the bars alone.
  if (!_views) {
    _current_view.reset();
    return;
  }
  // A null name, which SetModeView passes for a mode it doesn't list, leaves the page as it is;
  // the current page is still noted below.
  if (name != nullptr) _views->SetPage(name);
  _current_view = _views->GetCurrentPage();
}

void CPauseDialog::SetModeView(GameMode mode) {
  const char* name = nullptr;
  switch (mode) {
    case GAME_MODE_ADVENTURE: {
      const CUser* user = GetUser();
      // Without a user the condition is false, so the timed view is chosen.
      name = user && user->GetPlayModeOf(GAME_MODE_ADVENTURE) == PLAY_MODE_TIMELESS ? "adv_timeless" : "adv_timed";
      break;
    }
    case GAME_MODE_TOURNEY:
      name = "tourney";
      break;
    case GAME_MODE_BLITZ:
      name = "blitz";
      break;
    case GAME_MODE_EXTRAS:
      name = "extras";
      break;
    default:
      break;
  }
  SelectView(name);
}

void CPauseDialog::SetShopView() { SelectView("shop"); }

void CPauseDialog::DoOpen() {
  CGuiDialogEx::DoOpen();
  if (_current_view && zant::kernel::audio.IsAlive()) {
    if (auto music = _current_view->FindWidgetLogged<zant::CGuiTrackBar>("ID_MUSIC"))
      music->SetValue(zant::kernel::audio->GetMusicVolume());
    if (auto sound = _current_view->FindWidgetLogged<zant::CGuiTrackBar>("ID_SOUND"))
      sound->SetValue(zant::kernel::audio->GetSoundVolume());
  }
  // What the bars just reported is no player's change, and a change left from the last
  // opening would sound as this one begins.
  _test_sound_timer.Stop();
}

void CPauseDialog::OnKeyboard() {
  _keyboard_heard = true;
  if (zant::kernel::keyboard.IsAlive() && zant::kernel::keyboard->IsKeyPressed(zant::keys::kEscape))
    SetResult(kEscapeResult);
}

bool CPauseDialog::ProcessKeyboard() {
  _keyboard_heard = false;
  const bool handled = CGuiDialogEx::ProcessKeyboard();
  // The flag keeps Escape from being handled twice in a step where the base class has already
  // called OnKeyboard. The result returned stays that of the base class, even when OnKeyboard is
  // called here.
  if (!_keyboard_heard && IsActive()) OnKeyboard();
  return handled;
}

bool CPauseDialog::PostUpdate(float dt) {
  // The timer is stopped even if there is no sound to queue, so one expiry is answered once.
  if (_test_sound_timer.IsExpired()) {
    if (!_test_sound.empty() && zant::engine::media.IsAlive()) zant::engine::media->QueueSound(_test_sound);
    _test_sound_timer.Stop();
  }
  return CGuiDialogEx::PostUpdate(dt);
}

void CPauseDialog::OnClick(zant::AWidget* control) {
  if (control == nullptr) return;
  // A focused button would keep Escape from the dialog.
  control->KillFocus();
  for (const ButtonResult& button : kButtonResults) {
    // The id is a std::string, so this compares text, not pointers. An id missing from the table
    // sets no result.
    if (control->GetId() == button.id) {
      SetResult(button.result);
      return;
    }
  }
}

void CPauseDialog::OnValueChanged(zant::CGuiTrackBar* control) {
  if (control == nullptr) return;
  if (control->GetId() == "ID_MUSIC") {
    SetMusicVolume(control->GetValue());
  } else if (control->GetId() == "ID_SOUND") {
    SetSoundVolume(control->GetValue());
    // Each change starts the wait again: changes at 0, 100 and 150 ms give one sound, at the first
    // update after about 350 ms. A change reported while the dialog is not opened starts no wait.
    if (IsOpened()) _test_sound_timer.Restart(kTestSoundDelayMs);
  }
}
