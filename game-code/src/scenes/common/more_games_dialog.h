// The more-games screen: three pages of game buttons turned by page buttons and arrows
// with sliding transformations, a site button and a back button (result 1). It always
// opens on the first page; the page index survives a close only until the next open.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "objects/CGfxTransformer.h"
#include "scenes/common/top_fade_dialog.h"
#include "sound/CSoundTheme.h"

class CMoreGamesPageDialog;

class CMoreGamesDialog : public CTopFadeDialog {
public:
  static constexpr int kPages = 3;
  static constexpr int kBackResult = 1;

  // `dialogs` holds the MoreGamesDialog element and its three page elements.
  CMoreGamesDialog(const zant::CXmlNode& dialogs, zant::IGuiEventReceiver* receiver);
  ~CMoreGamesDialog() override;

  int GetCurrentPage() const { return _current_page; }
  const std::shared_ptr<CMoreGamesPageDialog>& GetPage(int index) const { return _pages.at(index); }
  const std::string& GetLinkToSite() const { return _link_to_site; }

  void OnMouseEnter() override {}
  void OnMouseLeave() override {}
  using CTopFadeDialog::OnMouseEnter;
  using CTopFadeDialog::OnMouseLeave;
  void OnClick(zant::AWidget* control) override;

protected:
  void DoOpen() override;
  void DoClose() override;

private:
  // -1 when the control turns to no page from the current one.
  int TargetPage(const std::string& id) const;
  void TurnTo(int target);
  void EnablePageButtons();

  CSoundTheme _sound_theme;
  std::string _link_to_site;
  zant::CGfxTransformer _page_transformation_left;
  zant::CGfxTransformer _page_transformation_right;
  std::array<std::shared_ptr<CMoreGamesPageDialog>, kPages> _pages;
  int _current_page = 0;
};
