// The field demo's stand-in for the game scene's bonus panel and its bonus rules: ten
// bonus buttons along the bottom (keys 1..9 and 0 take bonus 0..9 too), three resource
// counters and the time display at the top where flights land, the freeze and multiplier
// labels; a click where the armed bonus cannot act, or a right click, lets it go, as the
// scene does. Key L stands in for a level about to run out: the time left drops to 4 s and
// stays there, and the scene's last-chance rule fires when it may. It tells what the
// bonuses do as whole lines through the demo's sink.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/vec2.h"

class CGameField;
class FieldTestHost;
class IBonus;

namespace zant {
class CLabel;
class CSprite;
}  // namespace zant

class FieldDemoBonusPanel {
public:
  static constexpr int kButtons = 10;
  static constexpr float kButtonSize = 48.0f;

  FieldDemoBonusPanel(CGameField& field, FieldTestHost& host, std::function<void(const std::string&)> say);
  ~FieldDemoBonusPanel();
  FieldDemoBonusPanel(const FieldDemoBonusPanel&) = delete;
  FieldDemoBonusPanel& operator=(const FieldDemoBonusPanel&) = delete;

  // Every charge full, as a player who has bought them all.
  void FillCharges();
  // The frame's input before the field's: answers whether the field takes the mouse this
  // frame (the scene keeps a click that let the armed bonus go).
  bool ProcessInput();
  // After the field's update: the scene's level-time step, whose last-chance rule fires the
  // last chance bonus once the time is short, its charge full and the field idle.
  void LevelTimeStep();
  // After the field's input and after its update: the lines of what changed.
  void Report();
  // Says "WHAT values..." when the values differ from the ones told last.
  void SayWhenMoved(const char* what, const std::vector<int>& now, std::vector<int>& told);
  // Over the field: the panel, the counters, then the bonuses that draw over the scene.
  void Render();

  // The button of bonus i under the point; -1 for none.
  static int ButtonAt(const zant::core::vec2& point);

private:
  void Select(int index);
  void LetGoArmed();
  void TellStrikes(const IBonus& bonus);
  void TellTwist(const IBonus& bonus);
  void UpdateLabels();

  CGameField& _field;
  FieldTestHost& _host;
  std::function<void(const std::string&)> _say;
  std::vector<std::shared_ptr<zant::CSprite>> _icons;
  std::vector<std::shared_ptr<zant::CLabel>> _keys;
  std::vector<std::shared_ptr<zant::CLabel>> _counters;
  std::shared_ptr<zant::CLabel> _time;
  std::shared_ptr<zant::CLabel> _frozen;
  std::shared_ptr<zant::CLabel> _multiplier;
  // What the lines compare with.
  int _armed = -1;
  int _press_cell = -1;
  int _used = -1;  // told by the field's OnBonusUsed this frame
  std::vector<int> _affected;
  std::vector<int> _resources;
  std::vector<int> _charges;
  struct Running {
    std::weak_ptr<IBonus> bonus;
    int index = -1;
  };
  std::vector<Running> _running;
  // Key L's stand-in for the level's clock: the time left the rule reads while held.
  bool _time_held = false;
  int _multiplier_value = 0;
  float _multiplier_until = 0.0f;
};
