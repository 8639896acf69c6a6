/*
 * Draws ten bonus buttons with counters, turns clicks and digit keys into selections on the game
 * field, and prints what the field then did. ProcessInput arms a bonus or sends it back, the
 * host's callbacks leave notes such as the used index, and Report compares those notes and the
 * field's state with what it last told. The charges live in the host's record at 10 plus the
 * button's index, where selection, reporting and drawing all read them.
 */
#include "FieldDemoBonusPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "FieldTestHost.h"
#include "kernel/IKeyboard.h"
#include "kernel/IMouse.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/depots/bonus_interface.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses_impl/striking_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/twist_bonus.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/bonus_selection.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/level_play_statistics.h"
#include "systems/ILocale.h"
#include "systems/engine.h"

namespace {

using zant::core::vec2;

// The icons the panel shows, in the bonus panel's order.
const char* const kPanelIcons[FieldDemoBonusPanel::kButtons] = {
    "bonus_hammer",  "bonus_bomb",  "bonus_chariot", "bonus_time",        "bonus_lightning",
    "bonus_phoenix", "bonus_twist", "bonus_star",    "bonus_last_chance", "bonus_magnifier"};
// Bonus i on key i + 1, the tenth on 0, as the digits lie on the keyboard.
const int kPanelKeys[FieldDemoBonusPanel::kButtons] = {
    zant::keys::k1,     zant::keys::k1 + 1, zant::keys::k1 + 2, zant::keys::k1 + 3, zant::keys::k1 + 4,
    zant::keys::k1 + 5, zant::keys::k1 + 6, zant::keys::k1 + 7, zant::keys::k9,     zant::keys::k0};
// The resources the demo level's chips credit, each with its counter.
const int kPanelResources[] = {1, 2, 3};
// A charge of one use, the most a bonus holds in the demo.
constexpr int kPanelCharge = 1;
// The last chance: its panel index, the time left key L holds, and the time below which the
// scene fires it.
constexpr int kPanelLastChance = 8;
constexpr float kPanelHeldTimeLeft = 4.0f;
// The held 4 lies below this 5, so key L alone meets the time test in LevelTimeStep. With a held
// time of 5 or more the last chance would not fire there.
constexpr float kPanelLastChanceTime = 5.0f;

std::string PanelCells(const std::vector<int>& cells) {
  std::string text;
  for (int cell : cells) text += " " + std::to_string(cell);
  return text;
}

// Returns null when no locale is published, so the callers test a label before they use it.
std::shared_ptr<zant::CLabel> PanelLabel(float x, float y) {
  if (!zant::engine::locale.IsAlive()) return nullptr;
  // Free text: made without an alias, which the locale would look up and warn about.
  auto label = std::make_shared<zant::CLabel>();
  label->SetStyle(zant::engine::locale->GetStyle("body"));
  label->SetPosition(x, y);
  return label;
}

}  // namespace

FieldDemoBonusPanel::FieldDemoBonusPanel(CGameField& field, FieldTestHost& host,
                                         std::function<void(const std::string&)> say)
    : _field(field), _host(host), _say(std::move(say)) {
  const bool sprites = zant::resources::sprites.Get() != nullptr;
  // Each button gets an entry in _icons and _keys, null when its picture or the locale is missing,
  // so that index i means the same button in both.
  for (int i = 0; i < kButtons; ++i) {
    const vec2 at = FieldTestHost::BonusButtonPosition(i);
    const float cx = at.x + kButtonSize / 2, cy = at.y + kButtonSize / 2;
    if (sprites && zant::resources::sprites->HasSprite(kPanelIcons[i]))
      _icons.push_back(std::make_shared<zant::CSprite>(zant::resources::sprites->GetSprite(kPanelIcons[i]), cx, cy,
                                                       0.0f, 0.0f, 0.0f));
    else
      _icons.push_back(nullptr);
    _keys.push_back(PanelLabel(cx, at.y + kButtonSize + 2.0f));
    // Button 0 is labelled 1 and button 9 is labelled 0, which matches kPanelKeys.
    if (_keys.back()) _keys.back()->SetText(std::to_string((i + 1) % 10));
  }
  for (int resource : kPanelResources) {
    const vec2 at = FieldTestHost::ResourceCounterPosition(resource);
    _counters.push_back(PanelLabel(at.x, at.y));
  }
  const vec2 time = FieldTestHost::TimePanelPosition();
  _time = PanelLabel(time.x, time.y);
  _frozen = PanelLabel(time.x, time.y + 26.0f);
  _multiplier = PanelLabel(time.x - 220.0f, time.y);
  // Only noted here. Report prints it later, when it can be matched with the bonus that was in
  // hand and the cell that was pressed.
  _host.on_used_bonus = [this](int index) { _used = index; };
  _host.on_freeze = [this](float seconds) {
    char line[48];
    std::snprintf(line, sizeof line, "freeze %g", static_cast<double>(seconds));
    _say(line);
  };
  _host.on_multiplier = [this](int multiplier, float seconds) {
    char line[64];
    std::snprintf(line, sizeof line, "multiplier %d %g", multiplier, static_cast<double>(seconds));
    _say(line);
    _multiplier_value = multiplier;
    // The end is kept on the play-time clock: 10 seconds begun at play time 30 end at 40, and
    // UpdateLabels measures what is left on the same clock.
    _multiplier_until = _host.Timer().GetPlayTime() + seconds;
  };
}

// The callbacks capture this panel, so they must be gone before it is. The host therefore has to
// outlive the panel.
FieldDemoBonusPanel::~FieldDemoBonusPanel() {
  _host.on_used_bonus = nullptr;
  _host.on_freeze = nullptr;
  _host.on_multiplier = nullptr;
}

// Buttons 0 to 9 use resources 10 to 19. Whatever charge was there is overwritten, not added to.
void FieldDemoBonusPanel::FillCharges() {
  for (int i = 0; i < kButtons; ++i) _host.Record().SetResource(10 + i, kPanelCharge);
}

// The left and top edges belong to a button, the right and bottom ones do not, so two buttons that
// touch never claim the same point. Returns -1 when the point is on none.
int FieldDemoBonusPanel::ButtonAt(const vec2& point) {
  for (int i = 0; i < kButtons; ++i) {
    const vec2 at = FieldTestHost::BonusButtonPosition(i);
    if (point.x >= at.x && point.x < at.x + kButtonSize && point.y >= at.y && point.y < at.y + kButtonSize) return i;
  }
  return -1;
}

// The charge is tested before anything is put back, so pressing a spent button leaves the bonus in
// hand where it is.
void FieldDemoBonusPanel::Select(int index) {
  // A bonus whose charge is spent is not ready: its button does nothing.
  if (_host.Record().GetResource(10 + index) <= 0) return;
  // Another bonus in hand goes back first, as the panel's button does.
  if (_field.GetSelectedBonus() != -1) _field.UnselectBonus(true);
  _field.SelectBonus(index, FieldTestHost::BonusButtonPosition(index));
}

void FieldDemoBonusPanel::LetGoArmed() { _field.UnselectBonus(true); }

// Returns false when the panel used up the click, true when the field may have it. Keys are read
// first: a digit pressed in the same frame as a click arms its bonus, and the click is then judged
// by the rules for a bonus in hand.
bool FieldDemoBonusPanel::ProcessInput() {
  if (zant::kernel::keyboard.IsAlive()) {
    for (int i = 0; i < kButtons; ++i)
      if (zant::kernel::keyboard->IsKeyPressed(kPanelKeys[i])) Select(i);
    if (zant::kernel::keyboard->IsKeyPressed(zant::keys::kL)) _time_held = true;
  }
  if (!zant::kernel::mouse.IsAlive()) return true;
  zant::IMouse& mouse = *zant::kernel::mouse.Get();
  const vec2 point = mouse.GetPosition();
  if (_field.GetSelectedBonus() != -1) {
    // The scene's rules while a bonus is in hand: a right click, or a left click where it
    // cannot act, sends it back, and the field never sees that click.
    if (mouse.IsButtonPressed(1)) {
      LetGoArmed();
      return false;
    }
    if (mouse.IsButtonPressed(0)) {
      const CLevelDepot* level = GetLevelDepot();
      const int cell = level ? level->GetCellAt(point.x, point.y) : -1;
      if (!_field.CanApplySelectedBonusAt(cell)) {
        LetGoArmed();
        return false;
      }
      // Remembered for Report, which prints the cell once the bonus is used. The click itself goes
      // on to the field through the true below.
      _press_cell = cell;
    }
    return true;
  }
  if (mouse.IsButtonPressed(0)) {
    const int button = ButtonAt(point);
    if (button != -1) {
      Select(button);
      // A click on a spent button is kept from the field too, although Select did nothing with it.
      return false;
    }
  }
  return true;
}

// A list that becomes empty is also a change: with 4 and 5 told before, an empty list now prints
// the bare word.
void FieldDemoBonusPanel::SayWhenMoved(const char* what, const std::vector<int>& now, std::vector<int>& told) {
  if (now == told) return;
  told = now;
  _say(what + PanelCells(told));
}

// The used note is handled before the change of bonus in hand, because both can come from one use.
// With _armed and _used both 1 and nothing in hand now, it prints "bonus applied 1" with the cell,
// and applied then holds back "bonus let go 1".
void FieldDemoBonusPanel::Report() {
  const int armed = _field.GetSelectedBonus();
  bool applied = false;
  if (_used != -1) {
    // _armed is still the bonus in hand at the previous Report, so a bonus used without having
    // been in hand then is told with cell -1.
    const int cell = _armed == _used ? _press_cell : -1;
    _say("bonus applied " + std::to_string(_used) + " " + std::to_string(cell));
    applied = _armed == _used;
    _used = -1;
  }
  // A swap from bonus 1 to bonus 3 between two reports prints "bonus let go 1" and then "bonus
  // armed 3".
  if (armed != _armed) {
    if (_armed != -1 && !applied) _say("bonus let go " + std::to_string(_armed));
    if (armed != -1) _say("bonus armed " + std::to_string(armed));
    _armed = armed;
  }
  // The counters' values, whenever one moves: what a match credits, multiplied or not.
  std::vector<int> resources;
  for (int resource : kPanelResources)
    resources.push_back(static_cast<int>(_field.GetStatistics().resources[resource]));
  SayWhenMoved("resources", resources, _resources);
  // The ten charges, whenever one moves: a bonus used spends one, one let go keeps it.
  std::vector<int> charges;
  for (int i = 0; i < kButtons; ++i) charges.push_back(_host.Record().GetResource(10 + i));
  SayWhenMoved("charges", charges, _charges);
  SayWhenMoved("affected", _field.GetBonusCells(), _affected);
  const std::vector<std::shared_ptr<IBonus>>& active = _field.GetBonusSelection().GetActive();
  // The entries do not own their bonuses, so following one does not keep it alive. A bonus that
  // was destroyed counts as finished, just like one that left the active list.
  for (auto it = _running.begin(); it != _running.end();) {
    const std::shared_ptr<IBonus> bonus = it->bonus.lock();
    if (bonus && std::find(active.begin(), active.end(), bonus) != active.end()) {
      ++it;
      continue;
    }
    _say("bonus finished " + std::to_string(it->index));
    it = _running.erase(it);
  }
  for (const std::shared_ptr<IBonus>& bonus : active) {
    const bool known = std::any_of(_running.begin(), _running.end(),
                                   [&bonus](const Running& running) { return running.bonus.lock() == bonus; });
    if (known) continue;
    // A bonus's value carries the same offset as its charge, so value 13 is button 3. Strikes and
    // twists are told only here, once for each bonus, when it is first seen active.
    _running.push_back({bonus, bonus->GetValue() - 10});
    TellStrikes(*bonus);
    TellTwist(*bonus);
  }
}

void FieldDemoBonusPanel::LevelTimeStep() {
  // The host's clock runs on untouched, so the level itself never times out here.
  if (!_time_held) return;
  // Written on each call while held, so the statistics return to 4 seconds even if something else
  // counts them down.
  _field.GetStatistics().time_left = kPanelHeldTimeLeft;
  // While this charge reads 0 the block below is skipped, however long the time is held.
  const bool charge_full = _host.Record().GetResource(10 + kPanelLastChance) >= kPanelCharge;
  if (charge_full && _field.GetStatistics().time_left < kPanelLastChanceTime && _field.IsIdle()) {
    // A bonus in hand is put down before the last chance is used, here with false where the
    // panel's other calls pass true.
    _field.UnselectBonus(false);
    _field.UseLastChanceBonus();
  }
}

// Can be called on any bonus: a false result from GetBonusTwistPairs prints nothing. The pairs (3,
// 4) and (7, 9) give "twist 3-4 7-9".
void FieldDemoBonusPanel::TellTwist(const IBonus& bonus) {
  std::vector<std::pair<int, int>> pairs;
  if (!GetBonusTwistPairs(bonus, pairs)) return;
  std::string line = "twist";
  for (const auto& [first, second] : pairs) line += " " + std::to_string(first) + "-" + std::to_string(second);
  _say(line);
}

void FieldDemoBonusPanel::TellStrikes(const IBonus& bonus) {
  std::vector<int> cells;
  if (GetBonusStrikeCells(bonus, cells)) _say("strike" + PanelCells(cells));
}

void FieldDemoBonusPanel::UpdateLabels() {
  const LevelPlayStatistics& statistics = _field.GetStatistics();
  char text[64];
  for (size_t i = 0; i < _counters.size(); ++i) {
    if (!_counters[i]) continue;
    const int resource = kPanelResources[i];
    std::snprintf(text, sizeof text, "R%d %d", resource, static_cast<int>(statistics.resources[resource]));
    _counters[i]->SetText(text);
  }
  const HostLevelTimer& timer = _host.Timer();
  if (_time) {
    const float left = _time_held ? kPanelHeldTimeLeft : timer.GetTimeLeft();
    // Rounded up, so 0.2 seconds left still shows 1 and 0 appears only when the time is up.
    std::snprintf(text, sizeof text, "time %d", static_cast<int>(std::ceil(left)));
    _time->SetText(text);
  }
  if (_frozen) {
    // The buffer is shared by the labels, so it is emptied first. Without this the label would
    // show the text written before it once the freeze is over.
    text[0] = '\0';
    if (timer.GetFreezeTime() > 0.0f)
      std::snprintf(text, sizeof text, "frozen %d s", static_cast<int>(std::ceil(timer.GetFreezeTime())));
    _frozen->SetText(text);
  }
  if (_multiplier) {
    text[0] = '\0';
    const float left = _multiplier_until - timer.GetPlayTime();
    // The multiplier's value is not cleared when it ends; the end time passing is what hides it.
    // With a value of 2 and 2.4 seconds left the label reads "x2 3 s".
    if (_multiplier_value != 0 && left > 0.0f)
      std::snprintf(text, sizeof text, "x%d %d s", _multiplier_value, static_cast<int>(std::ceil(left)));
    _multiplier->SetText(text);
  }
}

void FieldDemoBonusPanel::Render() {
  // The labels are refreshed at each render, so they show the values of the frame being drawn.
  UpdateLabels();
  for (int i = 0; i < kButtons; ++i) {
    if (_icons[i]) {
      // A spent charge dims its button.
      _icons[i]->SetTransparency(_host.Record().GetResource(10 + i) > 0 ? 0.0f : 0.7f);
      _icons[i]->Render();
    }
    if (_keys[i]) _keys[i]->Render();
  }
  for (const auto& counter : _counters)
    if (counter) counter->Render();
  for (const auto& label : {_time, _frozen, _multiplier})
    if (label) label->Render();
  // Drawn last, so that it lies over the icons and labels.
  _field.RenderBonusSelection(1);
}
