/*
 * Runs a paged help screen whose entries unlock with the player's progress. The constructor reads
 * three sets of records from the settings; DoOpen turns them into shown or enabled controls, picks
 * a valid selection for bonuses and obstacles, and goes to the videos page. Clicks either turn the
 * page, change the selection within a page or set a result for the owner. After a page change
 * UpdatePageControls has to run, since it brings the navigation buttons into line and starts the
 * videos of the new page.
 */
#include "scenes/common/help_dialog.h"

#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiPageControl.h"
#include "gui/controls/CGuiVideo.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_chips.h"
#include "user/user.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

// The videos page uses all three ids; the inner video pages of bonuses and obstacles use just the
// first.
constexpr const char* kPageVideos[] = {"ID_VIDEO_1", "ID_VIDEO_2", "ID_VIDEO_3"};
// The inner page chosen when no entry is enabled.
constexpr const char* kNoVideoPage = "0";
constexpr int kBackResult = 4;
constexpr int kMoreGamesResult = 5;

std::string PageButtonId(int k) { return "ID_PAGE_" + std::to_string(k); }

// A player who completed the adventure once has met every ball and bonus.
bool IsChipAvailable(int type) {
  // Asked first, so a completed adventure unlocks everything even without a chips depot. Otherwise
  // a missing depot means not available.
  if (const CUser* user = GetUser(); user && user->WasAdventureCompleted()) return true;
  const CChipsDepot* chips = GetChipsDepot();
  return chips && chips->IsChipAvailable(type);
}

bool IsAvailable(const CHelpDialog::BonusHelp& bonus) { return IsChipAvailable(bonus.ball_type); }

bool IsAvailable(const CHelpDialog::ObstacleHelp& obstacle) {
  // -1 is what ReadRecords stores when an obstacle names no game element; such an obstacle needs
  // no meeting and is open from the start.
  if (obstacle.game_element == -1) return true;
  const CUser* user = GetUser();
  return user && user->HasMetGameElement(static_cast<GameElement>(obstacle.game_element));
}

void SetShown(zant::AWidget& widget, bool shown) {
  if (shown) {
    widget.Open();
  } else {
    widget.Close();
  }
}

void Show(zant::CGuiDialog& page, const std::string& id, bool shown) {
  // Records may leave an image or text out; an empty id is skipped without a search.
  if (id.empty()) return;
  if (const std::shared_ptr<zant::AWidget> control = page.FindWidget(id)) SetShown(*control, shown);
}

void SetEnabled(zant::AWidget& widget, bool enabled) {
  if (enabled) {
    widget.Enable();
  } else {
    widget.Disable();
  }
}

void SelectVideoPage(zant::CGuiDialog* page, const std::string& name) {
  if (!page) return;
  if (const auto videos = page->FindWidget<zant::CGuiPageControl>("ID_VIDEOS")) videos->SetPage(name);
}

}  // namespace

CHelpDialog::CHelpDialog(const zant::CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {
  _pages = FindWidgetLogged<zant::CGuiPageControl>("ID_PAGES");
  ReadRecords(node.GetNode("Settings"));
}

CHelpDialog::~CHelpDialog() = default;

// The bonus and obstacle maps are keyed by button id, the same id that OnClick receives, so a
// record and its control are matched by name. When a key occurs twice the later record replaces
// the earlier one.
void CHelpDialog::ReadRecords(const zant::CXmlNode& settings) {
  if (!settings.IsValid()) return;
  const zant::CXmlNodeList balls = settings.GetNodes("Balls/Ball");
  for (unsigned i = 0; i < balls.GetCount(); ++i) {
    const zant::CXmlNode ball = balls.GetNode(i);
    _balls[ball.GetAttributeInt("type", 0)] = BallHelp{ball.GetAttribute("img_a"), ball.GetAttribute("txt_a"),
                                                       ball.GetAttribute("img_na"), ball.GetAttribute("txt_na")};
  }
  const zant::CXmlNodeList bonuses = settings.GetNodes("Bonuses/Bonus");
  for (unsigned i = 0; i < bonuses.GetCount(); ++i) {
    const zant::CXmlNode bonus = bonuses.GetNode(i);
    _bonuses[bonus.GetAttribute("button")] =
        BonusHelp{bonus.GetAttributeInt("ball_type", 0), bonus.GetAttribute("video_page")};
  }
  const zant::CXmlNodeList obstacles = settings.GetNodes("Obstacles/Obstacle");
  for (unsigned i = 0; i < obstacles.GetCount(); ++i) {
    const zant::CXmlNode obstacle = obstacles.GetNode(i);
    _obstacles[obstacle.GetAttribute("button")] =
        ObstacleHelp{obstacle.GetAttributeInt("game_element", -1), obstacle.GetAttribute("video_page")};
  }
}

// Availability is worked out anew at each opening, so progress made since the last one shows. The
// page is set before UpdatePageControls, which reads the current page to set the buttons and start
// the videos.
void CHelpDialog::DoOpen() {
  CGuiDialogEx::DoOpen();
  const auto pages = FindWidget<zant::CGuiPageControl>("ID_PAGES");
  if (!pages) return;
  RefreshBalls(*pages);
  RefreshBonuses(*pages);
  RefreshObstacles(*pages);
  pages->SetPage(PAGE_VIDEOS);
  UpdatePageControls();
}

// Each ball has two sets of controls, of which one is opened and the other closed, so the locked
// and unlocked looks do not overlap.
void CHelpDialog::RefreshBalls(zant::CGuiPageControl& pages) {
  const std::shared_ptr<zant::CGuiDialog> page = pages.GetPage(PAGE_BALLS);
  if (!page) return;
  for (const auto& [type, ball] : _balls) {
    const bool available = IsChipAvailable(type);
    Show(*page, ball.img_a, available);
    Show(*page, ball.txt_a, available);
    Show(*page, ball.img_na, !available);
    Show(*page, ball.txt_na, !available);
  }
}

void CHelpDialog::RefreshBonuses(zant::CGuiPageControl& pages) {
  const std::shared_ptr<zant::CGuiDialog> page = pages.GetPage(PAGE_BONUSES);
  if (page) {
    const CUser* user = GetUser();
    const bool timeless = user && user->IsTimelessPlay();
    for (const auto& [id, bonus] : _bonuses) {
      const auto glyph = page->FindWidget<zant::CGuiGlyph>(id);
      if (!glyph) continue;
      // Has to be done before KeepOrSelect, which judges the entries by whether they are enabled.
      SetEnabled(*glyph, IsAvailable(bonus));
      // The magnifier helps where time does not count, the time bonus where it does.
      if (id == "ID_BNS_MAGNI") SetShown(*glyph, timeless);
      if (id == "ID_BNS_TIME") SetShown(*glyph, !timeless);
    }
  }
  // Called even without the page, so that a selection no longer enabled is cleared.
  KeepOrSelect(page.get(), _bonuses, _selected_bonus);
}

void CHelpDialog::RefreshObstacles(zant::CGuiPageControl& pages) {
  const std::shared_ptr<zant::CGuiDialog> page = pages.GetPage(PAGE_OBSTACLES);
  if (page) {
    for (const auto& [id, obstacle] : _obstacles) {
      if (const auto glyph = page->FindWidget<zant::CGuiGlyph>(id)) SetEnabled(*glyph, IsAvailable(obstacle));
    }
  }
  KeepOrSelect(page.get(), _obstacles, _selected_obstacle);
}

// Keeps an enabled selection together with its video page. Otherwise it takes the first enabled
// entry in the order of the map, which sorts ids as text and not as the settings list them: an id
// ending in 10 comes before one ending in 2. With none enabled the selection is empty and page "0"
// is shown.
template <class Record>
void CHelpDialog::KeepOrSelect(zant::CGuiDialog* page, const std::map<std::string, Record>& records,
                               std::shared_ptr<zant::CGuiGlyph>& selected) {
  if (selected && selected->IsEnabled()) return;
  std::string video_page = kNoVideoPage;
  selected.reset();
  if (page) {
    for (const auto& [id, record] : records) {
      const auto glyph = page->FindWidget<zant::CGuiGlyph>(id);
      if (!glyph || !glyph->IsEnabled()) continue;
      selected = glyph;
      selected->SetPushed(true, false);
      video_page = record.video_page;
      break;
    }
  }
  SelectVideoPage(page, video_page);
}

template <class Record>
void CHelpDialog::Select(zant::CGuiDialog* page, const std::map<std::string, Record>& records,
                         std::shared_ptr<zant::CGuiGlyph>& selected, const std::string& id) {
  if (!page) return;
  const auto glyph = page->FindWidget<zant::CGuiGlyph>(id);
  // A click on the entry already selected ends here, which is also what makes the release below
  // harmless.
  if (!glyph || glyph == selected) return;
  // Released while still selected: a release under the pointer reports a click on it,
  // which then changes nothing.
  if (selected) selected->SetPushed(false, false);
  selected = glyph;
  // at() throws for an unknown id; OnClick calls Select with a map only after finding the id in
  // it.
  SelectVideoPage(page, records.at(id).video_page);
}

// Page indexes count from 0 and the buttons from 1: on index 0 the previous button and ID_PAGE_1
// are disabled, and with four pages index 3 disables the next button and ID_PAGE_4. The button of
// the current page stays disabled, as there is nowhere for it to go.
void CHelpDialog::UpdatePageControls() {
  if (!_pages) return;
  const int index = _pages->GetCurrentPageIndex();
  const int count = _pages->GetPageCount();
  if (const auto prev = FindWidgetLogged("ID_PREV_PAGE")) SetEnabled(*prev, index > 0);
  if (const auto next = FindWidgetLogged("ID_NEXT_PAGE")) SetEnabled(*next, index < count - 1);
  for (int k = 1; k <= kPageButtons; ++k) {
    if (const auto button = FindWidget(PageButtonId(k))) SetEnabled(*button, k != index + 1);
  }
  PlayPageVideos();
}

// Uses `_pages` without a check; UpdatePageControls makes sure of it before the call.
void CHelpDialog::PlayPageVideos() {
  const int index = _pages->GetCurrentPageIndex();
  const std::shared_ptr<zant::CGuiDialog> page = _pages->GetCurrentPage();
  if (!page) return;
  if (index == PAGE_VIDEOS) {
    for (const char* id : kPageVideos) {
      if (const auto video = page->FindWidget<zant::CGuiVideo>(id)) video->Play();
    }
  } else if (index == PAGE_BONUSES || index == PAGE_OBSTACLES) {
    const auto videos = page->FindWidget<zant::CGuiPageControl>("ID_VIDEOS");
    // The video sits two levels down, inside the inner page now shown, so the inner page must be
    // selected before this runs; DoOpen does that through KeepOrSelect.
    const std::shared_ptr<zant::CGuiDialog> shown = videos ? videos->GetCurrentPage() : nullptr;
    const auto video = shown ? shown->FindWidget<zant::CGuiVideo>(kPageVideos[0]) : nullptr;
    if (video) video->Play();
  }
}

bool CHelpDialog::DoUpdate(float dt) {
  if (_pages && _pages->GetCurrentPageIndex() == PAGE_VIDEOS) {
    if (const std::shared_ptr<zant::CGuiDialog> page = _pages->GetCurrentPage()) {
      // Collected first and started afterwards, as one video still playing holds back the others.
      // A shorter video therefore waits for the longest, and missing ones count as not playing.
      std::shared_ptr<zant::CGuiVideo> videos[3];
      bool playing = false;
      for (int i = 0; i < 3; ++i) {
        videos[i] = page->FindWidget<zant::CGuiVideo>(kPageVideos[i]);
        playing = playing || (videos[i] && videos[i]->IsPlaying());
      }
      // Together again once the longest has ended.
      if (!playing) {
        for (const auto& video : videos) {
          if (video) video->Play();
        }
      }
    }
  }
  return CGuiDialogEx::DoUpdate(dt);
}

// Navigation ids are tried first, then the record ids, then the two that answer the owner. A
// record that used the id of a later branch would hide it, so button ids in the settings must not
// repeat ID_BACK or ID_MORE_FREE_GAMES.
void CHelpDialog::OnClick(zant::AWidget* control) {
  if (control == nullptr) return;
  const std::string& id = control->GetId();
  if (id == "ID_PREV_PAGE" || id == "ID_NEXT_PAGE") {
    if (_pages) {
      if (id == "ID_PREV_PAGE") {
        _pages->PrevPage(true);
      } else {
        _pages->NextPage(true);
      }
    }
    UpdatePageControls();
    return;
  }
  for (int k = 1; k <= kPageButtons; ++k) {
    if (id != PageButtonId(k)) continue;
    // Button k leads to page index k - 1, so ID_PAGE_1 opens index 0.
    if (_pages) _pages->SetPage(k - 1);
    UpdatePageControls();
    return;
  }
  if (_bonuses.count(id) != 0) {
    Select(_pages ? _pages->GetPage(PAGE_BONUSES).get() : nullptr, _bonuses, _selected_bonus, id);
  } else if (_obstacles.count(id) != 0) {
    Select(_pages ? _pages->GetPage(PAGE_OBSTACLES).get() : nullptr, _obstacles, _selected_obstacle, id);
  } else if (id == "ID_BACK") {
    SetResult(kBackResult);
  } else if (id == "ID_MORE_FREE_GAMES") {
    SetResult(kMoreGamesResult);
  }
}
