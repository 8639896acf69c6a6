// One page of the more-games screen: six game buttons whose highlight images fade in
// while the pointer is over them, and controls that open the web address their layout
// element gives. The addresses are the settings file's; a later element with the same
// id replaces an earlier one.
#pragma once

#include <map>
#include <string>

#include "gui/CGuiDialogEx.h"

class CMoreGamesPageDialog : public zant::CGuiDialogEx {
public:
  // ID_GAME_1 .. ID_GAME_6 and their ID_HOVER_<k>.
  static constexpr int kGames = 6;

  CMoreGamesPageDialog(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~CMoreGamesPageDialog() override;

  const std::map<std::string, std::string>& GetUrls() const { return _urls; }

  using CGuiDialogEx::OnMouseEnter;
  using CGuiDialogEx::OnMouseLeave;
  void OnMouseEnter(zant::AWidget* control) override;
  void OnMouseLeave(zant::AWidget* control) override;
  void OnClick(zant::AWidget* control) override;

protected:
  void DoOpen() override;

private:
  // The highlight's fade continues from the transparency it shows now.
  void FadeHover(zant::AWidget* control, bool fade_in);

  std::map<std::string, std::string> _urls;
};
