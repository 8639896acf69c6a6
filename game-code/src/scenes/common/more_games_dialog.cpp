/*
 * Turns between three page dialogs held as children and keeps the page buttons in line with the
 * page shown. OnClick answers the back and site buttons itself; for other ids it asks TargetPage
 * for a page, which TurnTo slides in before EnablePageButtons updates the buttons. All three share
 * _current_page, so it has to change before the buttons are refreshed. DoOpen puts the whole set
 * back to its starting state.
 */
#include "scenes/common/more_games_dialog.h"

#include "os/IOsRun.h"
#include "os/os.h"
#include "scenes/common/more_games_page_dialog.h"
#include "xml/CXmlNode.h"

namespace {

constexpr const char* kMoreGamesPageNodes[CMoreGamesDialog::kPages] = {
    "MoreGamesDialogPageOne", "MoreGamesDialogPageTwo", "MoreGamesDialogPageThree"};
constexpr int kLastMoreGamesPage = CMoreGamesDialog::kPages - 1;

// Pages count from 0 in code but from 1 in the layout: page 0 is ID_PAGE_1.
std::string MoreGamesPageButton(int page) { return "ID_PAGE_" + std::to_string(page + 1); }

void EnableIf(zant::AWidget* widget, bool enabled) {
  if (!widget) return;
  if (enabled) {
    widget->Enable();
  } else {
    widget->Disable();
  }
}

}  // namespace

CMoreGamesDialog::CMoreGamesDialog(const zant::CXmlNode& dialogs, zant::IGuiEventReceiver* receiver)
    : CTopFadeDialog(dialogs.GetNode("MoreGamesDialog"), receiver),
      _page_transformation_left(dialogs.GetNode("MoreGamesDialog/PageTransformationLeft")),
      _page_transformation_right(dialogs.GetNode("MoreGamesDialog/PageTransformationRight")) {
  const zant::CXmlNode node = dialogs.GetNode("MoreGamesDialog");
  _sound_theme.Load(node.GetNode("SoundTheme"));
  const zant::CXmlNode settings = node.GetNode("Settings");
  // Without a Settings element the address stays empty, and the site button then does nothing.
  if (settings.IsValid()) _link_to_site = settings.GetAttribute("link_to_site");
  for (int i = 0; i < kPages; ++i) {
    _pages[i] = std::make_shared<CMoreGamesPageDialog>(dialogs.GetNode(kMoreGamesPageNodes[i]), nullptr);
    _pages[i]->SetReversibleTransformation(true);
    AddChild(_pages[i]);
  }
}

CMoreGamesDialog::~CMoreGamesDialog() = default;

void CMoreGamesDialog::DoOpen() {
  // The loop also closes page 0, so it must come before OpenNow.
  for (const auto& page : _pages) page->CloseNow();
  _current_page = 0;
  _pages[0]->OpenNow();
  EnablePageButtons();
  _sound_theme.Play();
}

void CMoreGamesDialog::DoClose() { _sound_theme.Stop(); }

void CMoreGamesDialog::OnClick(zant::AWidget* control) {
  if (!control) return;
  const std::string& id = control->GetId();
  if (id == "ID_BACK") {
    SetResult(kBackResult);
    return;
  }
  if (id == "ID_SITE") {
    // An empty address opens nothing; the run service refuses anything but a web page.
    if (!_link_to_site.empty() && zant::os::run.IsAlive()) zant::os::run->OpenUrl(_link_to_site);
    return;
  }
  const int target = TargetPage(id);
  if (target < 0) return;
  TurnTo(target);
  EnablePageButtons();
}

// From page 1, the left arrow gives 0, the right arrow 2 and ID_PAGE_2 gives -1, because that page
// is already shown. The arrows stop at the ends: left on page 0 gives -1.
int CMoreGamesDialog::TargetPage(const std::string& id) const {
  if (id == "ID_PAGE_LEFT") return _current_page > 0 ? _current_page - 1 : -1;
  if (id == "ID_PAGE_RIGHT") return _current_page < kLastMoreGamesPage ? _current_page + 1 : -1;
  for (int page = 0; page < kPages; ++page) {
    if (id == MoreGamesPageButton(page)) return page != _current_page ? page : -1;
  }
  return -1;
}

// The leaving page plays its new transformation backward, the entering one forward: going
// right, the old page slides out by the left one and the new one in by the right one.
void CMoreGamesDialog::TurnTo(int target) {
  // The target must be a valid index other than the current one, as TargetPage ensures; with equal
  // indexes both references would name the same page.
  CMoreGamesPageDialog& leaving = *_pages[_current_page];
  CMoreGamesPageDialog& entering = *_pages[target];
  const bool forward = _current_page < target;
  // Both transformations are set before Close and Open start playing them. From page 2 to page 0,
  // the old page gets the right one and the new page the left one.
  leaving.CreateOpeningTransformation(forward ? _page_transformation_left : _page_transformation_right);
  entering.CreateOpeningTransformation(forward ? _page_transformation_right : _page_transformation_left);
  leaving.Close();
  entering.Open();
  // Changed last, since the leaving page and the direction are taken from the old value.
  _current_page = target;
}

void CMoreGamesDialog::EnablePageButtons() {
  // On page 0 this disables the left arrow and ID_PAGE_1, and leaves the other three buttons
  // enabled.
  EnableIf(FindWidgetLogged("ID_PAGE_LEFT").get(), _current_page != 0);
  for (int page = 0; page < kPages; ++page) {
    EnableIf(FindWidgetLogged(MoreGamesPageButton(page)).get(), _current_page != page);
  }
  EnableIf(FindWidgetLogged("ID_PAGE_RIGHT").get(), _current_page < kLastMoreGamesPage);
}
