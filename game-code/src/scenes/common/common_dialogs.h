// The dialogs the game, menu and shop scenes share: built once from the common layouts
// during start-up, held here until exit and moved from scene to scene by SetParent. The
// intro, outro and more-games dialogs come and go on demand. Scenes open and close the
// dialogs themselves and poll their results. Main thread only.
#pragma once

#include <memory>

#include "user/user_event_data.h"

struct HintArrowData;
class CAdventureTopPanel;
class CEpochSelectorDialog;
class CHelpDialog;
class CInfoHintDialog;
class CIntroDialog;
class CMoreGamesDialog;
class CPauseDialog;
class CTutorialHintDialog;

namespace zant {
class AWidgetContainer;
class CGuiDialogEx;
class CXmlNode;
}  // namespace zant

using HintType = UserEventHintType;

class CCommonDialogs {
public:
  static constexpr const char* kCommonDialogsFile = "Settings/Scenes/Common/common_dialogs.xml";
  static constexpr const char* kIntroDialogFile = "Settings/Scenes/Common/intro_dialog.xml";
  static constexpr const char* kOutroDialogFile = "Settings/Scenes/Common/outro_dialog.xml";

  CCommonDialogs();
  virtual ~CCommonDialogs();
  CCommonDialogs(const CCommonDialogs&) = delete;
  CCommonDialogs& operator=(const CCommonDialogs&) = delete;

  // 1 or 2 builds that part, -1 both (1 first); anything else builds nothing.
  void Load(int part);

  std::shared_ptr<CAdventureTopPanel> GetGameTopPanel() const;
  std::shared_ptr<CPauseDialog> GetPauseDialog() const;
  std::shared_ptr<CHelpDialog> GetHelpDialog() const;
  std::shared_ptr<CEpochSelectorDialog> GetEpochSelectorDialog() const;
  // Empty until the trophy room and the trophies submit flow are built; their getters
  // answer the base dialog till then.
  std::shared_ptr<zant::CGuiDialogEx> GetTrophyRoomDialog() const;
  std::shared_ptr<zant::CGuiDialogEx> GetTrophiesSubmitGroup() const;
  // Empty but between LoadMoreGamesDialog and UnloadMoreGamesDialog.
  std::shared_ptr<CMoreGamesDialog> GetMoreGamesDialog() const;
  std::shared_ptr<CIntroDialog> GetIntroDialog() const;
  std::shared_ptr<CIntroDialog> GetOutroDialog() const;

  // Detaches every dialog from the old container and attaches it to `container` (null
  // leaves them unattached). The intro and outro stay where they were loaded.
  void SetParent(zant::AWidgetContainer* container);
  zant::AWidgetContainer* GetParent() const { return _parent; }
  void CloseAll();
  void CloseAllImmediately();

  void LoadIntroDialog();
  void UnloadIntroDialog();
  void LoadOutroDialog();
  void UnloadOutroDialog();
  void LoadMoreGamesDialog();
  void UnloadMoreGamesDialog();

  // The hint dialog for a pending hint, prepared (page, rewards, target) and closed;
  // empty for an unknown type or a target the tutorial hint cannot show.
  std::shared_ptr<zant::CGuiDialogEx> GetHintDialog(const UserEventHintData& hint, const HintArrowData& target);
  void FillHintRewards(const std::shared_ptr<zant::CGuiDialogEx>& dialog, const UserEventHintData& hint);
  void ResetTutorialSkip();

  // The cheat key: zero down this frame gives the player 5000 of resources 1-4.
  bool DebugGiveResources();

private:
  // The parts' dialogs from the root of the common layouts, after the nodes tagged for the
  // other side of the trophies switch are pruned from the in-memory document.
  void LoadFirstPart(const zant::CXmlNode& root, bool trophies);
  void LoadSecondPart(const zant::CXmlNode& root, bool trophies);
  // The dialog of `element` in the script file, attached to the current parent if any.
  std::shared_ptr<CIntroDialog> LoadScripted(const char* file, const char* element);

  std::shared_ptr<CAdventureTopPanel> _game_top_panel;
  std::shared_ptr<CPauseDialog> _pause_dialog;
  std::shared_ptr<CHelpDialog> _help_dialog;
  std::shared_ptr<CIntroDialog> _intro_dialog;
  std::shared_ptr<CIntroDialog> _outro_dialog;
  std::shared_ptr<CEpochSelectorDialog> _epoch_selector_dialog;
  std::shared_ptr<CMoreGamesDialog> _more_games_dialog;
  std::shared_ptr<CInfoHintDialog> _info_hint_dialog;
  std::shared_ptr<CInfoHintDialog> _city_hint_dialog;
  std::shared_ptr<CInfoHintDialog> _trophy_hint_dialog;
  std::shared_ptr<CInfoHintDialog> _game_mode_hint_dialog;
  std::shared_ptr<CTutorialHintDialog> _tutorial_hint_dialog;
  std::shared_ptr<CTutorialHintDialog> _tutorial_video_hint_dialog;
  zant::AWidgetContainer* _parent = nullptr;
};
