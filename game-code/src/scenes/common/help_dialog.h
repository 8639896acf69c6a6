// The game's help: pages of looping videos, the balls, the bonuses and the obstacles,
// each shown as available or not from the player's progress. Answers 4 back, 5 more games.
//
// The help records come from the element's Settings once; a later record with the same
// key replaces the earlier one. The pressed bonus and obstacle glyphs stay selected
// across openings while they stay enabled.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "gui/CGuiDialogEx.h"

namespace zant {
class CGuiGlyph;
class CGuiPageControl;
}  // namespace zant

class CHelpDialog : public zant::CGuiDialogEx {
public:
  // Page indices of ID_PAGES.
  enum Page : int { PAGE_VIDEOS = 0, PAGE_BALLS = 1, PAGE_BONUSES = 2, PAGE_OBSTACLES = 3 };
  // ID_PAGE_1 .. ID_PAGE_5.
  static constexpr int kPageButtons = 5;

  struct BallHelp {
    std::string img_a;
    std::string txt_a;
    std::string img_na;
    std::string txt_na;
  };
  struct BonusHelp {
    int ball_type = 0;
    std::string video_page;
  };
  struct ObstacleHelp {
    int game_element = -1;  // -1: always available
    std::string video_page;
  };

  explicit CHelpDialog(const zant::CXmlNode& node);
  ~CHelpDialog() override;

  // Enables the navigation for the current page and starts its videos.
  void UpdatePageControls();

  const std::map<int, BallHelp>& GetBalls() const { return _balls; }
  const std::map<std::string, BonusHelp>& GetBonuses() const { return _bonuses; }
  const std::map<std::string, ObstacleHelp>& GetObstacles() const { return _obstacles; }
  const std::shared_ptr<zant::CGuiGlyph>& GetSelectedBonus() const { return _selected_bonus; }
  const std::shared_ptr<zant::CGuiGlyph>& GetSelectedObstacle() const { return _selected_obstacle; }

  void OnClick(zant::AWidget* control) override;

protected:
  void DoOpen() override;
  bool DoUpdate(float dt) override;

private:
  void ReadRecords(const zant::CXmlNode& settings);
  // Shows the available or the other pair of each ball's controls.
  void RefreshBalls(zant::CGuiPageControl& pages);
  void RefreshBonuses(zant::CGuiPageControl& pages);
  void RefreshObstacles(zant::CGuiPageControl& pages);
  // Keeps an enabled selection; else pushes the first enabled glyph of the records, and
  // shows its video page ("0" when none is enabled).
  template <class Record>
  void KeepOrSelect(zant::CGuiDialog* page, const std::map<std::string, Record>& records,
                    std::shared_ptr<zant::CGuiGlyph>& selected);
  // A press on a glyph of a record: it becomes the selection, and its video page shows.
  template <class Record>
  void Select(zant::CGuiDialog* page, const std::map<std::string, Record>& records,
              std::shared_ptr<zant::CGuiGlyph>& selected, const std::string& id);
  void PlayPageVideos();

  std::shared_ptr<zant::CGuiPageControl> _pages;
  std::map<int, BallHelp> _balls;
  std::map<std::string, BonusHelp> _bonuses;
  std::map<std::string, ObstacleHelp> _obstacles;
  std::shared_ptr<zant::CGuiGlyph> _selected_bonus;
  std::shared_ptr<zant::CGuiGlyph> _selected_obstacle;
};
