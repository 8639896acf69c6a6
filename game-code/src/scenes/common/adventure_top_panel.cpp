/*
 * Drives the adventure panel's widgets from the player's record, notified events and two timers.
 * Opening sets the widgets for the play mode and decides whether the trophy blink is armed;
 * updates then advance the timers and write the counter styles into the player's auxiliary
 * numbers. Event 101 marks the trophy glare as pending, and an owner plays it later through
 * ShowTrophyRoomGlare. Clicks leave a result for the owner to read. A missing widget, player or
 * depot is tested for before use.
 */
#include "scenes/common/adventure_top_panel.h"

#include <algorithm>
#include <memory>

#include "core/format.h"
#include "gui/controls/CGuiEmitter.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiIndicator.h"
#include "gui/controls/CGuiLabel.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "systems/CGameValue.h"
#include "systems/IMedia.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/user.h"
#include "user/user_event_depot.h"
#include "user/user_event_predicates.h"
#include "xml/CXmlNode.h"

namespace {

void Play(const std::string& alias) {
  if (zant::engine::media.IsAlive()) zant::engine::media->PlaySound(alias);
}

void Queue(const std::string& alias) {
  if (zant::engine::media.IsAlive()) zant::engine::media->QueueSound(alias);
}

// Asks for the adventure's own mode, unlike IsDangerEnabled, which asks GetPlayMode. Without a
// player the answer is PLAY_MODE_NONE, so neither the lives nor the timeless widgets open.
PlayMode AdventurePlayMode() {
  const CUser* user = GetUser();
  return user ? user->GetPlayModeOf(GAME_MODE_ADVENTURE) : PLAY_MODE_NONE;
}

bool HoldsTrophies() {
  const CUser* user = GetUser();
  return user && user->GetTrophyCount() > 0;
}

}  // namespace

CAdventureTopPanel::CAdventureTopPanel(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    // Event 103 (progress reset) too: a reset must not leave the life or glare emitters
    // running, nor the danger.
    : AGameTopPanel(node, receiver), AObserver(101, 102, 103) {
  // The layout's animation and emitters are put at rest before the first opening; they run only
  // when an event or a timer calls for them.
  if (auto danger = FindWidgetLogged<zant::CGuiImage>("ID_LIFE_DANGER")) danger->StopAnimation();
  if (auto add_life = FindWidgetLogged<zant::CGuiEmitter>("ID_ADD_LIFE")) {
    add_life->CloseNow();
    add_life->Kill();
  }
  if (auto glare = FindWidgetLogged<zant::CGuiEmitter>("ID_TROPHY_ROOM_GLARE")) glare->Kill();
  if (auto blink = FindWidgetLogged<zant::CGuiEmitter>("ID_TROPHY_ROOM_BLINK")) blink->Kill();

  const zant::CXmlNode blink = node.GetNode("Settings/NoResourceBlink");
  // Clamped: a wild setting must not overflow the conversion.
  const float half_period = blink.GetAttributeFloat("period", 0.0f) * 1000.0f / 2.0f;
  // The full period is multiplied by 1000 and halved, so 0.5 becomes 250. Zero, negative and NaN
  // values fail the comparison and give 0, and 2.0e9 lies below the int32_t limit of 2147483647.
  _no_resource_half_period = half_period > 0.0f ? static_cast<int32_t>(std::min(half_period, 2.0e9f)) : 0;
  _no_resource_blink_count = blink.GetAttributeInt("count", 0);
  const zant::CXmlNode fonts = node.GetNode("Settings/ResourceFontSize");
  _resource_font_middle = fonts.GetAttributeInt("middle", 10000);
  _resource_font_small = fonts.GetAttributeInt("small", 1000000);
  _trophy_glare_sound = node.GetNode("Settings/TrophyButton").GetAttribute("glare_sound");
  const zant::CXmlNode trophy_blink = node.GetNode("Settings/TrophyButtonBlink");
  const int delay = trophy_blink.GetAttributeInt("delay", 5);
  // A negative delay becomes 0 before the cast, which would otherwise make a huge unsigned number
  // of it; the default of 5 gives 5000.
  _trophy_blink_timer.SetDuration(static_cast<uint32_t>(std::max(delay, 0)) * 1000u);
  _trophy_blink_sound = trophy_blink.GetAttribute("sound");
}

CAdventureTopPanel::~CAdventureTopPanel() = default;

void CAdventureTopPanel::SetOpen(const char* id, bool open) {
  const std::shared_ptr<zant::AWidget> control = FindWidgetLogged(id);
  if (!control) return;
  if (open) {
    control->OpenNow();
  } else {
    control->CloseNow();
  }
}

// The mirror image of SetupForShop. Both must name the same four controls, or one left out would
// keep the state the other scene gave it on this shared panel.
void CAdventureTopPanel::SetupForGame() {
  SetOpen("ID_MENU", false);
  SetOpen("ID_BACK_IMG_SHOP", false);
  SetOpen("ID_SHOW_CITY", true);
  SetOpen("ID_BACK_IMG_GAME", true);
}

void CAdventureTopPanel::SetupForShop() {
  SetOpen("ID_MENU", true);
  SetOpen("ID_BACK_IMG_SHOP", true);
  SetOpen("ID_SHOW_CITY", false);
  SetOpen("ID_BACK_IMG_GAME", false);
}

// Begins with the unlit half: the counters light up when the timer first expires. A call during a
// blink starts the count again with the new set.
void CAdventureTopPanel::StartNoResourceBlink(const std::set<int>& resources) {
  _lacking_resources = resources;
  _no_resource_blink_step = 0;
  _no_resource_highlight = false;
  _no_resource_timer.Restart(static_cast<uint32_t>(std::max(_no_resource_half_period, 0)));
  RefreshResourceStyles();
}

// The set of lacking resources is kept, but it has no effect while the highlight is off.
void CAdventureTopPanel::StopNoResourceBlink() {
  _no_resource_highlight = false;
  _no_resource_timer.Stop();
  RefreshResourceStyles();
}

void CAdventureTopPanel::ShowTrophyRoomGlare() {
  // One glare for any number of 101 events since the last one; further calls do nothing until the
  // next event.
  if (!_trophy_glare_pending) return;
  if (auto glare = FindWidgetLogged<zant::CGuiEmitter>("ID_TROPHY_ROOM_GLARE")) {
    glare->Open();
    glare->Start(false);
  }
  Play(_trophy_glare_sound);
  _trophy_glare_pending = false;
  // The blink's wait starts over, so that it does not follow right on the glare. This also arms
  // the timer when DoOpen had left it stopped.
  _trophy_blink_timer.Restart(_trophy_blink_timer.GetDuration());
}

// The button stays in the layout and is only disabled, with ID_TROPHY_ROOM_NA opened as its
// counterpart, so both must follow the same flag.
void CAdventureTopPanel::ShowTrophyButton(bool has_trophies) {
  if (auto button = FindWidgetLogged("ID_TROPHY_ROOM")) {
    if (has_trophies) {
      button->Enable();
    } else {
      button->Disable();
    }
  }
  SetOpen("ID_TROPHY_ROOM_NA", !has_trophies);
}

// Sets everything again from the player's record, since mode, amounts and trophies may have
// changed while the panel was closed.
void CAdventureTopPanel::DoOpen() {
  const PlayMode mode = AdventurePlayMode();
  SetOpen("ID_LIVES", mode == PLAY_MODE_TIMED);
  SetOpen("ID_TIMELESS_NO_HINT", mode == PLAY_MODE_TIMELESS);
  SetOpen("ID_TIMELESS", mode == PLAY_MODE_TIMELESS);
  RefreshResourceStyles();
  for (int i = 1; i <= 4; ++i) {
    const auto counter = FindWidgetLogged<zant::CGuiIndicator>("ID_RESOURCE_" + std::to_string(i));
    if (!counter) continue;
    // The counters jump to the amounts; nothing winds up on opening.
    counter->DoUpdate(0.0f);
    if (counter->GetCurrentState()) counter->GetCurrentState()->Finish();
  }
  ShowTrophyButton(HoldsTrophies());
  if (auto add_life = FindWidgetLogged<zant::CGuiEmitter>("ID_ADD_LIFE")) {
    add_life->Kill();
    add_life->CloseNow();
  }
  if (auto danger = FindWidgetLogged<zant::CGuiImage>("ID_LIFE_DANGER")) danger->StopAnimation();
  if (auto blink = FindWidget<zant::CGuiEmitter>("ID_TROPHY_ROOM_BLINK")) blink->Kill();

  const CUser* user = GetUser();
  const zant::CGameValue* send_trophies =
      zant::engine::values.IsAlive() ? zant::engine::values->FindValue("send_trophies") : nullptr;
  // The player and the value are tested before they are read; a missing send_trophies value counts
  // as switched off.
  const bool blink_due = user && user->_was_menu_trophy_button_shown && user->_has_not_shown_trophies &&
                         send_trophies && send_trophies->GetValueVariant().ToInt() != 0;
  if (blink_due) {
    _trophy_blink_timer.Restart(_trophy_blink_timer.GetDuration());
  } else {
    _trophy_blink_timer.Stop();
  }
}

bool CAdventureTopPanel::DoUpdate(float dt) {
  if (!AGameTopPanel::DoUpdate(dt)) return false;
  if (IsOpened()) {
    if (_no_resource_timer.IsExpired()) {
      // A blink is a lit and an unlit half, counted when the light goes out. With a count of 2 the
      // timer expires four times: lit, unlit (step 1), lit, unlit (step 2), and then it stops with
      // the counters unlit.
      _no_resource_highlight = !_no_resource_highlight;
      if (!_no_resource_highlight) ++_no_resource_blink_step;
      if (_no_resource_blink_step < _no_resource_blink_count) {
        _no_resource_timer.Restart(_no_resource_timer.GetDuration());
      } else {
        _no_resource_timer.Stop();
      }
    }
    if (_trophy_blink_enabled && _trophy_blink_timer.IsExpired()) {
      // Restarted before the emitter is looked up, so a layout without one waits a full delay
      // again instead of trying on the next frame.
      _trophy_blink_timer.Restart(_trophy_blink_timer.GetDuration());
      if (auto blink = FindWidget<zant::CGuiEmitter>("ID_TROPHY_ROOM_BLINK")) {
        blink->Open();
        blink->Start(false);
        Play(_trophy_blink_sound);
      }
    }
  }
  // Done for a closed panel too, because no event handled here reports a change of the amounts.
  RefreshResourceStyles();
  return true;
}

void CAdventureTopPanel::RefreshResourceStyles() {
  CUser* user = GetUser();
  if (!user) return;
  // The largest of resources 1 to 3 sets one size for all three counters; resource 4 takes no
  // part. Even numbers are unlit and odd ones lit: with the default limits, amounts of 500, 12000
  // and 30 give 2, and a lacking resource gets 3 during the lit half.
  const int largest = std::max({user->GetResource(1), user->GetResource(2), user->GetResource(3)});
  const int base = largest < _resource_font_middle ? 0 : largest < _resource_font_small ? 2 : 4;
  for (int i = 1; i <= 3; ++i) {
    const bool lit = _no_resource_highlight && _lacking_resources.count(i) != 0;
    user->SetResourceAux(i, base + (lit ? 1 : 0));
  }
}

void CAdventureTopPanel::StartDanger() {
  if (auto danger = FindWidgetLogged<zant::CGuiImage>("ID_LIFE_DANGER")) danger->PlayAnimation();
  // A tutorial hint may wait for the time to run short.
  if (CUserEventDepot* events = GetUserEventDepot()) events->CheckCondition(TRIGGER_TIME_DANGER, TimeDangerPredicate{});
}

void CAdventureTopPanel::StopDanger() {
  if (auto danger = FindWidgetLogged<zant::CGuiImage>("ID_LIFE_DANGER")) danger->StopAnimation();
}

bool CAdventureTopPanel::IsDangerEnabled() const {
  const CUser* user = GetUser();
  return user && user->GetPlayMode() == PLAY_MODE_TIMED;
}

void CAdventureTopPanel::ShowAddLife() {
  // DoOpen shows the lives in timed play only, so in other modes the effect would have nothing to
  // belong to.
  if (AdventurePlayMode() != PLAY_MODE_TIMED) return;
  if (auto add_life = FindWidgetLogged<zant::CGuiEmitter>("ID_ADD_LIFE")) {
    add_life->Open();
    add_life->Start(false);
  }
}

void CAdventureTopPanel::OnClick(zant::AWidget* control) {
  if (!control) return;
  const std::string& id = control->GetId();
  if (id == "ID_MENU") {
    SetResult(4);
  } else if (id == "ID_SHOW_CITY") {
    SetResult(5);
  } else if (id == "ID_TROPHY_ROOM") {
    SetResult(6);
  }
}

void CAdventureTopPanel::OnHintShown(const std::string& control_id, std::shared_ptr<zant::CGuiDialogEx> hint) {
  if (control_id != "ID_LIFE_DANGER" || !hint) return;
  const auto label = hint->FindWidget<zant::CGuiLabel>("ID_HINT");
  if (!label) return;
  const CGameAdventureDepot* adventure = GetAdventureDepot();
  const int per_life = adventure ? adventure->score_per_life : 0;
  // Keeps the remainder below from dividing by zero, and covers an absent adventure depot as well.
  if (per_life == 0) {
    label->GetLabel().SetStringParam("???");
    return;
  }
  const CUser* user = GetUser();
  const int score = user ? user->GetResource(CUser::RESOURCE_SCORE) : 0;
  // A score on an exact multiple asks for a whole further life: at 1000 per life, 2300 leaves 700
  // to go and 2000 leaves 1000, not 0.
  label->GetLabel().SetStringParam(zant::core::FormatNumber(per_life - score % per_life, ','));
}

void CAdventureTopPanel::OnNotify(int event, const zant::core::variant& value1, const zant::core::variant&) {
  switch (event) {
    case 101: {
      ShowTrophyButton(HoldsTrophies());
      // Only marked here; the button changes at once, but the glare waits for the owner's call.
      _trophy_glare_pending = true;
      break;
    }
    case 102: {
      // The sign tells a gained life from a lost one, and 0 does nothing. A gain shows its emitter
      // even without the adventure depot, which is needed for the sounds alone.
      const int change = value1.GetInt();
      const CGameAdventureDepot* adventure = GetAdventureDepot();
      if (change > 0) {
        if (adventure) Queue(adventure->add_life_sound);
        ShowAddLife();
      } else if (change < 0 && adventure) {
        Queue(adventure->lose_life_sound);
      }
      break;
    }
    case 103: {
      for (const char* id : {"ID_ADD_LIFE", "ID_TROPHY_ROOM_GLARE"}) {
        if (auto emitter = FindWidgetLogged<zant::CGuiEmitter>(id)) {
          emitter->Kill();
          emitter->CloseNow();
        }
      }
      StopDangerCycle();
      break;
    }
    default:
      break;
  }
}
