/*
 * Builds the dialogs the scenes share from XML, hands them out and moves them together between
 * containers. Load creates the standing set in two parts, first stripping the nodes tagged for the
 * other trophies setting; the intro, outro and more-games dialogs are loaded and dropped on their
 * own. SetParent remembers the container so that a dialog loaded later joins it at once. Members
 * can be empty, so the group operations test each one before use. GetHintDialog picks and prepares
 * the dialog for a hint.
 */
#include "scenes/common/common_dialogs.h"

#include <initializer_list>

#include "core/format.h"
#include "core/variant.h"
#include "gui/AWidgetContainer.h"
#include "gui/controls/CGuiLabel.h"
#include "kernel/IKeyboard.h"
#include "kernel/Keys.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "resources/ISoundCache.h"
#include "resources/resources.h"
#include "scenes/common/adventure_top_panel.h"
#include "scenes/common/epoch_selector_dialog.h"
#include "scenes/common/help_dialog.h"
#include "scenes/common/info_hint_dialog.h"
#include "scenes/common/intro_dialog.h"
#include "scenes/common/more_games_dialog.h"
#include "scenes/common/pause_dialog.h"
#include "scenes/common/tutorial_hint_dialog.h"
#include "scenes/game/depots/depot_providers.h"
#include "systems/CGameValue.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/user.h"
#include "user/user_event_depot.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

using namespace zant;

namespace {

constexpr int kIntroSoundGroup = 4;
constexpr int kOutroSoundGroup = 5;
// The score: its reward shows in ID_POINTS.
constexpr int kScoreResource = 4;
constexpr int kDebugResourceGift = 5000;

// The dialogs an all-dialog operation walks, in its own order; empty members are skipped.
// Closing keeps the dialogs' own Close (a transition's Close hides the widget's).
using Dialogs = std::initializer_list<std::shared_ptr<CGuiDialogEx>>;
using Widgets = std::initializer_list<std::shared_ptr<AWidget>>;

// On: the trophies are submitted, and the layouts keep the nodes tagged for that.
bool TrophiesSubmitted() {
  // A values system that is not up, or one without the entry, counts as off.
  if (!engine::values.IsAlive()) return false;
  const CGameValue* value = engine::values->FindValue("send_trophies");
  return value != nullptr && value->GetValueVariant().ToInt() != 0;
}

// A document of its own, never the XML cache's: the pruning edits it in memory.
xml_file_ptr OpenDialogs(const char* file) { return xml_file_ptr(new CXmlFile(file, false)); }

// Detaches, then empties the member.
template <class T>
void Drop(std::shared_ptr<T>& dialog) {
  if (!dialog) return;
  // The container holds a share of the dialog too, so emptying the member alone would leave the
  // dialog alive there.
  dialog->DetachFromParent();
  dialog.reset();
}

void UnloadSoundGroup(int group) {
  if (resources::sounds.IsAlive()) resources::sounds->UnloadGroup(group);
}

void LoadSoundGroup(int group) {
  if (resources::sounds.IsAlive()) resources::sounds->LoadGroup(group);
}

}  // namespace

CCommonDialogs::CCommonDialogs() = default;

// The outro goes last; a dialog still attached lives on in its container.
CCommonDialogs::~CCommonDialogs() {
  // The explicit resets fix the order of release, whatever order the members are declared in.
  _game_top_panel.reset();
  _pause_dialog.reset();
  _help_dialog.reset();
  _epoch_selector_dialog.reset();
  _info_hint_dialog.reset();
  _city_hint_dialog.reset();
  _trophy_hint_dialog.reset();
  _game_mode_hint_dialog.reset();
  _tutorial_hint_dialog.reset();
  _tutorial_video_hint_dialog.reset();
  _more_games_dialog.reset();
  _intro_dialog.reset();
  _outro_dialog.reset();
}

void CCommonDialogs::Load(int part) {
  // Any other part number returns before the file is opened and leaves the present dialogs as they
  // are.
  if (part != 1 && part != 2 && part != -1) return;
  // Held until the requested parts are built, because root and the elements taken from it belong
  // to this document.
  const xml_file_ptr file = OpenDialogs(kCommonDialogsFile);
  const CXmlNode root = file->GetNode("Dialogs");
  const bool trophies = TrophiesSubmitted();
  // Part 1 passes only this test, part 2 only the next, and -1 passes both, so one opened document
  // serves the two halves.
  if (part != 2) LoadFirstPart(root, trophies);
  if (part != 1) LoadSecondPart(root, trophies);
}

void CCommonDialogs::LoadFirstPart(const CXmlNode& root, bool trophies) {
  CXmlNode panel = root.GetChild("GameTopPanel");
  // Pruning has to come before construction, since the panel is built from the node it is given.
  // With trophies on, the hints tagged 'not_zolv' go and those tagged 'zolv' stay; otherwise it is
  // the reverse.
  panel.RemoveNodes(trophies ? "Hint[@tag='not_zolv']" : "Hint[@tag='zolv']");
  _game_top_panel = std::make_shared<CAdventureTopPanel>(panel, nullptr);

  _pause_dialog = std::make_shared<CPauseDialog>(root.GetChild("PauseDialog"));

  CXmlNode help = root.GetChild("HelpDialog");
  if (trophies) {
    // The pages tagged for the other case stay: only controls go.
    help.RemoveNodes("Control[@tag='not_zolv']");
  } else {
    // The tagged pages lie inside ID_PAGES, where the plain Control path below does not reach, so
    // they need a path of their own.
    help.RemoveNodes("Control[@id='ID_PAGES']/Page[@tag='zolv']");
    help.RemoveNodes("Control[@tag='zolv']");
  }
  _help_dialog = std::make_shared<CHelpDialog>(help);

  _epoch_selector_dialog = std::make_shared<CEpochSelectorDialog>(root.GetChild("EpochSelectorDialog"));
}

void CCommonDialogs::LoadSecondPart(const CXmlNode& root, bool trophies) {
  _city_hint_dialog = std::make_shared<CInfoHintDialog>(root.GetChild("CityHintDialog"));

  CXmlNode trophy = root.GetChild("TrophyHintDialog");
  CXmlNode info = root.GetChild("InfoHintDialog");
  // Two paths for each element: one for its direct controls, one for the controls inside the pages
  // of ID_HINTS.
  const char* const controls = trophies ? "Control[@tag='not_zolv']" : "Control[@tag='zolv']";
  const char* const hint_controls = trophies ? "Control[@id='ID_HINTS']/Page/Control[@tag='not_zolv']"
                                             : "Control[@id='ID_HINTS']/Page/Control[@tag='zolv']";
  // The loop goes over pointers, so that it prunes trophy and info themselves, the same nodes the
  // constructors below receive.
  for (CXmlNode* element : {&trophy, &info}) {
    element->RemoveNodes(controls);
    element->RemoveNodes(hint_controls);
  }

  _info_hint_dialog = std::make_shared<CInfoHintDialog>(info);
  _trophy_hint_dialog = std::make_shared<CInfoHintDialog>(trophy);
  _game_mode_hint_dialog = std::make_shared<CInfoHintDialog>(root.GetChild("GameModeHintDialog"));
  _tutorial_hint_dialog = std::make_shared<CTutorialHintDialog>(root.GetChild("TutorialHintDialog"));
  _tutorial_video_hint_dialog = std::make_shared<CTutorialHintDialog>(root.GetChild("TutorialVideoHintDialog"));
}

// Empty until Load has run with part 1 or -1, as are the pause, help and epoch dialogs below.
std::shared_ptr<CAdventureTopPanel> CCommonDialogs::GetGameTopPanel() const { return _game_top_panel; }
std::shared_ptr<CPauseDialog> CCommonDialogs::GetPauseDialog() const { return _pause_dialog; }
std::shared_ptr<CHelpDialog> CCommonDialogs::GetHelpDialog() const { return _help_dialog; }
std::shared_ptr<CEpochSelectorDialog> CCommonDialogs::GetEpochSelectorDialog() const { return _epoch_selector_dialog; }
std::shared_ptr<zant::CGuiDialogEx> CCommonDialogs::GetTrophyRoomDialog() const { return {}; }
std::shared_ptr<zant::CGuiDialogEx> CCommonDialogs::GetTrophiesSubmitGroup() const { return {}; }
// Empty except between its own load and unload; the same holds for the intro and outro below.
std::shared_ptr<CMoreGamesDialog> CCommonDialogs::GetMoreGamesDialog() const { return _more_games_dialog; }
std::shared_ptr<CIntroDialog> CCommonDialogs::GetIntroDialog() const { return _intro_dialog; }
std::shared_ptr<CIntroDialog> CCommonDialogs::GetOutroDialog() const { return _outro_dialog; }

void CCommonDialogs::SetParent(AWidgetContainer* container) {
  // Every listed dialog leaves its old container before one joins the new. The intro and outro are
  // in neither list and stay in the container they were loaded into.
  for (const auto& dialog : Widgets{_tutorial_video_hint_dialog, _tutorial_hint_dialog, _game_mode_hint_dialog,
                                    _city_hint_dialog, _trophy_hint_dialog, _info_hint_dialog, _more_games_dialog,
                                    _epoch_selector_dialog, _help_dialog, _pause_dialog, _game_top_panel})
    if (dialog) dialog->DetachFromParent();
  // Stored even when null, in which case a dialog loaded later stays unattached. The container
  // must outlive its use here, since later loads add to it.
  _parent = container;
  if (container == nullptr) return;
  // Among equal orders a later child lies above: the tutorial hints end topmost.
  for (const auto& dialog : Widgets{_game_top_panel, _pause_dialog, _help_dialog, _epoch_selector_dialog,
                                    _more_games_dialog, _info_hint_dialog, _city_hint_dialog, _trophy_hint_dialog,
                                    _game_mode_hint_dialog, _tutorial_hint_dialog, _tutorial_video_hint_dialog})
    if (dialog) container->AddChild(dialog);
}

void CCommonDialogs::CloseAll() {
  for (const auto& dialog : Dialogs{_help_dialog, _pause_dialog, _game_top_panel, _epoch_selector_dialog})
    if (dialog) dialog->Close();
  // Called apart from the lists, through its own type, so that the lookup of Close starts in that
  // class.
  if (_more_games_dialog) _more_games_dialog->Close();
  for (const auto& dialog : Dialogs{_info_hint_dialog, _city_hint_dialog, _trophy_hint_dialog, _game_mode_hint_dialog,
                                    _tutorial_hint_dialog, _tutorial_video_hint_dialog})
    if (dialog) dialog->Close();
}

void CCommonDialogs::CloseAllImmediately() {
  // One list is enough here, because CloseNow is called through AWidget. The intro and outro are
  // left out, as they are in CloseAll.
  for (const auto& dialog : Widgets{_help_dialog, _pause_dialog, _game_top_panel, _epoch_selector_dialog,
                                    _more_games_dialog, _info_hint_dialog, _city_hint_dialog, _trophy_hint_dialog,
                                    _game_mode_hint_dialog, _tutorial_hint_dialog, _tutorial_video_hint_dialog})
    if (dialog) dialog->CloseNow();
}

std::shared_ptr<CIntroDialog> CCommonDialogs::LoadScripted(const char* file, const char* element) {
  const xml_file_ptr document = OpenDialogs(file);
  // A missing element gives a dialog without a script, which closes itself.
  auto dialog = std::make_shared<CIntroDialog>(document->GetNode("Dialogs").GetChild(element), nullptr);
  // SetParent has to come before the load: without a container the dialog stays unattached, and a
  // later SetParent does not pick it up.
  if (_parent != nullptr) _parent->AddChild(dialog);
  return dialog;
}

// An earlier dialog is not detached: it stays in the container it was given.
void CCommonDialogs::LoadIntroDialog() {
  _intro_dialog = LoadScripted(kIntroDialogFile, "IntroDialog");
  // The sound group comes with the dialog and goes with it, so UnloadIntroDialog must name the
  // same group.
  LoadSoundGroup(kIntroSoundGroup);
}

void CCommonDialogs::UnloadIntroDialog() {
  // Works with no dialog loaded as well: Drop skips the empty member, and the sound group is
  // unloaded all the same.
  Drop(_intro_dialog);
  UnloadSoundGroup(kIntroSoundGroup);
}

void CCommonDialogs::LoadOutroDialog() {
  // The outro has a file, a member and a sound group of its own, so loading or unloading it leaves
  // the intro alone.
  _outro_dialog = LoadScripted(kOutroDialogFile, "OutroDialog");
  LoadSoundGroup(kOutroSoundGroup);
}

void CCommonDialogs::UnloadOutroDialog() {
  Drop(_outro_dialog);
  UnloadSoundGroup(kOutroSoundGroup);
}

// Once: a second load keeps the dialog there is. No sound group of its own.
void CCommonDialogs::LoadMoreGamesDialog() {
  if (_more_games_dialog) return;
  const xml_file_ptr document = OpenDialogs(kCommonDialogsFile);
  // No outer receiver: the dialog's own clicks set its result.
  _more_games_dialog = std::make_shared<CMoreGamesDialog>(document->GetNode("Dialogs"), nullptr);
  // Joins as the newest child, above dialogs of equal order, until the next SetParent puts it back
  // beneath the hints.
  if (_parent != nullptr) _parent->AddChild(_more_games_dialog);
}

// Emptying the member also lets the next LoadMoreGamesDialog build a new dialog, which it refuses
// to do while one is held.
void CCommonDialogs::UnloadMoreGamesDialog() { Drop(_more_games_dialog); }

// Answers a dialog with its page set, or an empty pointer when the type is unknown, the dialog is
// not loaded or the target is refused, so callers must test the result. Opening the dialog is left
// to them.
std::shared_ptr<CGuiDialogEx> CCommonDialogs::GetHintDialog(const UserEventHintData& hint,
                                                            const HintArrowData& target) {
  // The switch fills at most one of the two. Info hints need just a page, while tutorial hints
  // must also accept a target.
  std::shared_ptr<CInfoHintDialog> info;
  std::shared_ptr<CTutorialHintDialog> tutorial;
  bool rewards = false;
  switch (hint.hint) {
    case HINT_INFO:
      info = _info_hint_dialog;
      // Only this type and HINT_TROPHY have their reward labels filled; city and game-mode hints
      // skip that step.
      rewards = true;
      break;
    case HINT_CITY:
      info = _city_hint_dialog;
      break;
    case HINT_TROPHY:
      info = _trophy_hint_dialog;
      rewards = true;
      break;
    case HINT_GAMEMODE:
      info = _game_mode_hint_dialog;
      break;
    case HINT_ARROW:
      tutorial = _tutorial_hint_dialog;
      break;
    case HINT_VIDEO:
      tutorial = _tutorial_video_hint_dialog;
      break;
    default:
      // The shared empty record stands for "no hint" and is dropped quietly.
      if (hint.kind != UserEventHintData::KIND_EMPTY) log::Warning("Unknown hint type encountered.");
      return {};
  }
  if (info) {
    info->SetPage(hint.page);
    if (rewards) FillHintRewards(info, hint);
    return info;
  }
  // The target is tried before the page is set, so a refused target leaves the tutorial dialog on
  // its former page.
  if (!tutorial || !tutorial->SetTarget(target)) return {};
  tutorial->SetPage(hint.page);
  return tutorial;
}

void CCommonDialogs::FillHintRewards(const std::shared_ptr<CGuiDialogEx>& dialog, const UserEventHintData& hint) {
  if (!dialog) return;
  const auto coins = dialog->FindWidget<CGuiLabel>("ID_COINS");
  const auto points = dialog->FindWidget<CGuiLabel>("ID_POINTS");
  CUserEventDepot* depot = GetUserEventDepot();
  if (depot == nullptr) return;
  // The amounts are read from the event's own actions, so the text follows what the event is set
  // to grant. When several actions match, the last one is shown, not their sum.
  const UserEventData& event = depot->GetEvent(hint.event_id);
  for (const UserEventAction& action : event.then) {
    if (action.type == THEN_PLAYER_ADD_TROPHY) {
      const auto& trophies = depot->GetTrophies();
      const auto trophy = trophies.find(action.text_id);
      // A trophy id missing from the table, or a layout without ID_COINS, leaves the coins label
      // untouched.
      if (trophy != trophies.end() && coins) coins->GetLabel().SetIntParam(trophy->second.coins);
    } else if (action.type == THEN_PLAYER_ADD_RESOURCE && action.id == kScoreResource) {
      // Grants of other resources are passed over: an event giving 300 of resource 1 and 5000 of
      // resource 4 shows only the 5000.
      if (points) points->GetLabel().SetStringParam(core::FormatNumber(action.amount, ','));
    }
  }
}

void CCommonDialogs::ResetTutorialSkip() {
  // The two tutorial dialogs are separate objects, so each has to be reset; one not yet loaded is
  // passed over.
  if (_tutorial_hint_dialog) _tutorial_hint_dialog->ResetSkip();
  if (_tutorial_video_hint_dialog) _tutorial_video_hint_dialog->ResetSkip();
}

bool CCommonDialogs::DebugGiveResources() {
  if (!kernel::keyboard.IsAlive() || !kernel::keyboard->IsKeyPressed(keys::k0)) return false;
  if (CUser* user = GetUser()) {
    // Resource 4 is the score, so it rises by 5000 along with the other three.
    for (int resource = 1; resource <= 4; ++resource) user->AddResource(resource, kDebugResourceGift);
  }
  // Reports the key press itself, so the answer is true even when there is no player to receive
  // anything.
  return true;
}
