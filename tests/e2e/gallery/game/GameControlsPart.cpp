/*
 * Finds the demo widgets of a dialog, drives them from key presses and reports their state changes
 * as echo lines. Prepare fills the pointers and the remembered states, ReadKeys acts on them, and
 * Update compares each watched state with the one from its last call, so a line marks a change,
 * not a frame. A widget the dialog lacks leaves a null pointer, or no trophy entry, and its key
 * then does nothing. TearDown lets go of what Prepare took.
 */
#include "GameControlsPart.h"

#include <algorithm>

#include "controls/gui_beam.h"
#include "controls/gui_circle_progress_bar.h"
#include "controls/gui_time_winder.h"
#include "controls/gui_trophy.h"
#include "core/variant.h"
#include "effects/CFireworksWidget.h"
#include "gui/CGuiDialog.h"
#include "gui/controls/CGuiProgressBar.h"
#include "kernel/IKeyboard.h"
#include "kernel/Keys.h"
#include "kernel/SafeLog.h"
#include "systems/CGameValue.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"

namespace zant::gallery {

namespace {

constexpr float kHoverEnter = 0.2f;
constexpr float kHoverLeave = 0.3f;
constexpr float kWinderTarget = 3909.0f;
constexpr float kBarStep = 25.0f;
constexpr float kCircleValues[] = {30.0f, 100.0f, 0.0f};
constexpr int kFireworksOrder = 90;

}  // namespace

GameControlsPart::GameControlsPart() = default;

GameControlsPart::~GameControlsPart() = default;

void GameControlsPart::Prepare(CGuiDialog& dialog, const CXmlNode& layout, const EchoLineFn& echo) {
  _echo = echo;
  // A click on a trophy toggles it only while this value is set.
  if (engine::values.IsAlive() && !engine::values->FindValue("use_cheats"))
    engine::values->CreateValue("use_cheats", core::variant(1));
  CGuiTrophy::SetHoverTimes(kHoverEnter, kHoverLeave);

  _trophies.clear();
  for (const char* id : {"trophy_off", "trophy_on", "trophy_denied", "trophy_click"}) {
    auto trophy = dialog.FindWidget<CGuiTrophy>(id);
    if (!trophy) {
      log::Warning("Gallery: the game page has no trophy '%s'.", id);
      continue;
    }
    _trophies.push_back({trophy, trophy->IsEnabled()});
  }
  if (auto on = dialog.FindWidget<CGuiTrophy>("trophy_on")) on->Enable(true);
  if (auto denied = dialog.FindWidget<CGuiTrophy>("trophy_denied")) denied->Deny();
  // Read again after the two set-ups above: otherwise the first Update would echo trophy_on,
  // enabled by this code, as if it had just been won.
  for (TrophyWatch& watch : _trophies) watch.enabled = watch.trophy->IsEnabled();
  // The same widget is also in _trophies, so enabling it with T is echoed by Update, not by
  // ReadKeys.
  _click = dialog.FindWidget<CGuiTrophy>("trophy_click");

  _beam = dialog.FindWidget<CGuiBeam>("beam");
  _winder = dialog.FindWidget<CGuiTimeWinder>("winder");
  _winder_text.clear();
  _bar = dialog.FindWidget<CGuiProgressBar>("bar");
  _circle = dialog.FindWidget<CGuiCircleProgressBarWidget>("circle");
  _circle_step = 0;

  const CXmlNode node = layout.GetNode("Fireworks");
  if (!node.IsValid()) log::Warning("Gallery: the game page's layout has no Fireworks; K starts nothing.");
  _fireworks = std::make_shared<CFireworksWidget>(node, kFireworksOrder);
  if (_fireworks->GetId().empty()) _fireworks->SetId("fireworks");
  dialog.AddChild(_fireworks);
  _fireworks_open = false;
}

void GameControlsPart::ReadKeys(IKeyboard& keyboard) {
  if (keyboard.IsKeyPressed(keys::kT) && _click && !_click->IsEnabled()) _click->Enable(false);
  if (keyboard.IsKeyPressed(keys::kB) && _beam) _beam->Show(true, true);
  if (keyboard.IsKeyPressed(keys::kW) && _winder) _winder->WindTo(core::variant(kWinderTarget), true, false);
  if (_bar) {
    // Steps from the target, not from the value on show, so quick presses add up. From a target of
    // 90 the sum 115 is cut to 100.
    if (keyboard.IsKeyPressed(keys::kP)) _bar->SetValue(std::min(100.0f, _bar->GetTarget() + kBarStep), true);
    if (keyboard.IsKeyPressed(keys::kO)) _bar->SetValue(std::max(0.0f, _bar->GetTarget() - kBarStep), true);
  }
  if (keyboard.IsKeyPressed(keys::kG) && _circle) {
    _circle->SetValue(kCircleValues[_circle_step], false);
    // Presses after Prepare give 30, 100, 0 and then 30 again.
    _circle_step = (_circle_step + 1) % (sizeof kCircleValues / sizeof kCircleValues[0]);
  }
  if (keyboard.IsKeyPressed(keys::kK) && _fireworks) _fireworks->Start(true);
  if (keyboard.IsKeyPressed(keys::kX) && _fireworks) _fireworks->Cancel();
}

void GameControlsPart::Update() {
  for (TrophyWatch& watch : _trophies) {
    const bool enabled = watch.trophy->IsEnabled();
    if (enabled && !watch.enabled && _echo) _echo("trophy_enabled id=" + watch.trophy->GetId());
    // Stored on a fall too, though only a rise is echoed, so a trophy that goes off and on again
    // is echoed again.
    watch.enabled = enabled;
  }
  if (_winder) {
    const std::string text = _winder->GetLabel().GetParam(0).ToString();
    if (text != _winder_text) {
      // An empty text is remembered but not echoed; the same text coming back after it counts as
      // new.
      _winder_text = text;
      if (_echo && !text.empty()) _echo("winder_text id=" + _winder->GetId() + " text=" + text);
    }
  }
  if (_fireworks) {
    const bool open = _fireworks->IsVisible();
    if (_fireworks_open && !open && _echo) _echo("fireworks_closed id=" + _fireworks->GetId());
    _fireworks_open = open;
  }
}

void GameControlsPart::TearDown() {
  if (_fireworks) _fireworks->DetachFromParent();
  _fireworks.reset();
  _trophies.clear();
  _click.reset();
  _beam.reset();
  _winder.reset();
  _bar.reset();
  _circle.reset();
}

}  // namespace zant::gallery
