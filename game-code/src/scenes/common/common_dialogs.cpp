#include "scenes/common/common_dialogs.h"

#include "gui/AWidgetContainer.h"
#include "scenes/common/adventure_top_panel.h"
#include "scenes/common/help_dialog.h"
#include "scenes/common/info_hint_dialog.h"
#include "scenes/common/intro_dialog.h"
#include "scenes/common/pause_dialog.h"
#include "scenes/common/tutorial_hint_dialog.h"

CCommonDialogs::CCommonDialogs() = default;
CCommonDialogs::~CCommonDialogs() = default;

void CCommonDialogs::Load(int) {}

std::shared_ptr<CAdventureTopPanel> CCommonDialogs::GetGameTopPanel() const { return _game_top_panel; }
std::shared_ptr<CPauseDialog> CCommonDialogs::GetPauseDialog() const { return _pause_dialog; }
std::shared_ptr<CHelpDialog> CCommonDialogs::GetHelpDialog() const { return _help_dialog; }
std::shared_ptr<zant::CGuiDialogEx> CCommonDialogs::GetEpochSelectorDialog() const { return {}; }
std::shared_ptr<zant::CGuiDialogEx> CCommonDialogs::GetTrophyRoomDialog() const { return {}; }
std::shared_ptr<zant::CGuiDialogEx> CCommonDialogs::GetTrophiesSubmitGroup() const { return {}; }
std::shared_ptr<zant::CGuiDialogEx> CCommonDialogs::GetMoreGamesDialog() const { return {}; }
std::shared_ptr<CIntroDialog> CCommonDialogs::GetIntroDialog() const { return _intro_dialog; }
std::shared_ptr<CIntroDialog> CCommonDialogs::GetOutroDialog() const { return _outro_dialog; }

void CCommonDialogs::SetParent(zant::AWidgetContainer* container) { _parent = container; }
void CCommonDialogs::CloseAll() {}
void CCommonDialogs::CloseAllImmediately() {}
void CCommonDialogs::LoadIntroDialog() {}
void CCommonDialogs::UnloadIntroDialog() {}
void CCommonDialogs::LoadOutroDialog() {}
void CCommonDialogs::UnloadOutroDialog() {}
void CCommonDialogs::LoadMoreGamesDialog() {}
void CCommonDialogs::UnloadMoreGamesDialog() {}

std::shared_ptr<zant::CGuiDialogEx> CCommonDialogs::GetHintDialog(const UserEventHintData&, const HintArrowData&) {
  return {};
}
void CCommonDialogs::FillHintRewards(const std::shared_ptr<zant::CGuiDialogEx>&, const UserEventHintData&) {}
void CCommonDialogs::ResetTutorialSkip() {}
bool CCommonDialogs::DebugGiveResources() { return false; }
