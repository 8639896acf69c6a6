/*
 * Writes the field's service calls as text lines into `calls` and its user events into `events`,
 * and lets those with an effect act on the level timer, the player's record or the flying-chips
 * widget. Level time has one path, StepLevelTime, shared by Frame, UpdateLevelTime and both timer
 * starters: it updates the timer, copies its times into the attached field's statistics and closes
 * a super mode that ran out. The play clock reads that same timer through a file-wide pointer,
 * which the constructor sets and the destructor clears.
 */
#include "FieldTestHost.h"

#include <cmath>
#include <cstdio>

#include "core/clock.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_blitz.h"
#include "scenes/game/gamefield/flying_chip.h"
#include "scenes/game/gamefield/flying_chips_widget.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/level_play_statistics.h"

namespace {

// The one host whose timer the play clock reads.
const FieldTestHost* g_clock_host = nullptr;

uint32_t HostPlayClockMs() { return g_clock_host ? g_clock_host->PlayTimeMs() : 0u; }

// %g drops trailing zeros, so 2.0f is journaled as "2" and 1.5f as "1.5"; expected call strings
// must be written that way.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Above the field, which the scene draws at its own order.
constexpr int kFlyingChipsOrder = 100;

}  // namespace

zant::core::vec2 FieldTestHost::ResourceCounterPosition(int index) {
  return zant::core::vec2(120.0f + 90.0f * static_cast<float>(index), 40.0f);
}

zant::core::vec2 FieldTestHost::BonusButtonPosition(int index) {
  return zant::core::vec2(232.0f + 64.0f * static_cast<float>(index), 720.0f);
}

zant::core::vec2 FieldTestHost::TimePanelPosition() { return zant::core::vec2(900.0f, 40.0f); }

FieldTestHost::FieldTestHost() : _flying(std::make_shared<CFlyingChipsWidget>(kFlyingChipsOrder)) {
  SetPlayerRecord(&_record);
  SetFieldUserEvents(this);
  g_clock_host = this;
  zant::core::play_clock::SetSource(&HostPlayClockMs);
}

// The clock's source goes before the pointer it reads, and everything is unpublished before the
// members it refers to are destroyed.
FieldTestHost::~FieldTestHost() {
  zant::core::play_clock::SetSource(nullptr);
  g_clock_host = nullptr;
  SetFieldUserEvents(nullptr);
  SetPlayerRecord(nullptr);
}

void FieldTestHost::Attach(CGameField* field) { _field = field; }

void FieldTestHost::StartLevelTimer(float time_max, float time_left) {
  _timer.Start(time_max, time_left);
  // A step of zero moves no time but puts the new times into the statistics at once, without
  // waiting for the first frame.
  StepLevelTime(0.0f);
}

void FieldTestHost::ResumeLevelTimer(float time_max, float time_left, float play_time) {
  _timer.Resume(time_max, time_left, play_time);
  StepLevelTime(0.0f);
}

void FieldTestHost::Frame(float dt) {
  if (!_paused) StepLevelTime(dt);
}

uint32_t FieldTestHost::PlayTimeMs() const {
  // Ties go to even under the default rounding mode: 0.0625 s is 62.5 ms and reads 62.
  return static_cast<uint32_t>(std::nearbyint(static_cast<double>(_timer.GetPlayTime()) * 1000.0));
}

// A timeless mode stops only the countdown; the play time, and so the play clock, still advances.
// The timer must be updated first, since both the statistics and the SuperEnded check read its
// result.
void FieldTestHost::StepLevelTime(float dt) {
  const bool timeless = _record.GetPlayModeOf(_record.GetGameMode()) == PLAY_MODE_TIMELESS;
  _timer.Update(dt, timeless);
  if (_field) {
    LevelPlayStatistics& statistics = _field->GetStatistics();
    statistics.time_left = _timer.GetTimeLeft();
    statistics.time = _timer.GetPlayTime();
  }
  if (_timer.SuperEnded()) EndSuperMode(false);
}

void FieldTestHost::Record(std::string call) const {
  if (recording) calls.push_back(std::move(call));
}

void FieldTestHost::Event(const HostUserEvent& event) {
  if (recording) events.push_back(event);
}

zant::core::vec2 FieldTestHost::GetTargetPosition(int index) const {
  Record("GetTargetPosition " + std::to_string(index));
  // Indices from 10 up are bonus buttons: 12 is button 2, at x = 232 + 2 * 64 = 360.
  return index < 10 ? ResourceCounterPosition(index) : BonusButtonPosition(index - 10);
}

zant::core::vec2 FieldTestHost::GetTimeTargetPosition() const {
  Record("GetTimeTargetPosition");
  return TimePanelPosition();
}

void FieldTestHost::FreezeTime(float seconds) {
  Record("FreezeTime " + Number(seconds));
  // The callback runs before the timer changes, so it still sees the state from before this
  // freeze.
  if (on_freeze) on_freeze(seconds);
  _timer.Freeze(seconds);
}

void FieldTestHost::AddFlyingChip(std::shared_ptr<CFlyingChip> flight) {
  if (!flight) return;
  // The text is built before the move below, which leaves `flight` empty. A null flight has
  // already returned and leaves no line.
  Record("AddFlyingChip " + std::to_string(flight->GetResourceType()) + " " + std::to_string(flight->GetAmount()));
  _flying->Add(std::move(flight));
}

void FieldTestHost::ShowResourceMultiplier(int multiplier, float seconds) {
  Record("ShowResourceMultiplier " + std::to_string(multiplier) + " " + Number(seconds));
  if (on_multiplier) on_multiplier(multiplier, seconds);
}

void FieldTestHost::EndResourceMultiplier(bool at_once) {
  Record(std::string("EndResourceMultiplier ") + (at_once ? "1" : "0"));
}

void FieldTestHost::StartSuperMode() {
  Record("StartSuperMode");
  _record.blitz_super_mode = true;
  // Without a blitz depot the flag is set but no super time is added, so the timer will not end
  // the mode by itself.
  const CGameBlitzDepot* blitz = GetBlitzDepot();
  const unsigned difficulty = static_cast<unsigned>(_record.GetBlitzDifficulty());
  if (blitz) _timer.SetSuperTime(blitz->GetSuperModeDuration(difficulty));
}

// Reached both from the field and from StepLevelTime when the super time runs out; the latter
// passes false and is journaled as "EndSuperMode 0" too.
void FieldTestHost::EndSuperMode(bool at_once) {
  Record(std::string("EndSuperMode ") + (at_once ? "1" : "0"));
  _record.blitz_super_mode = false;
  if (_field) _field->GetTiles().SetSuperLevel(0, at_once);
  _timer.ClearSuperTime();
}

// Pausing is checked in Frame only, so this steps the level time even while the host is paused.
void FieldTestHost::UpdateLevelTime(float dt) {
  Record("UpdateLevelTime " + Number(dt));
  StepLevelTime(dt);
}

void FieldTestHost::AddLevelTime(float seconds) {
  Record("AddLevelTime " + Number(seconds));
  _timer.AddTime(seconds);
}

void FieldTestHost::SetUsedBonus(int index) {
  Record("SetUsedBonus " + std::to_string(index));
  if (on_used_bonus) on_used_bonus(index);
}

zant::core::vec2 FieldTestHost::GetBonusButtonPosition(int index) const {
  Record("GetBonusButtonPosition " + std::to_string(index));
  return BonusButtonPosition(index);
}

void FieldTestHost::OnHintShown() {
  HostUserEvent event;
  event.kind = KIND_HINT_SHOWN;
  // Without an attached field both cells keep -1, and the callback and the event still go out.
  if (_field) {
    event.hint_from = _field->GetMoveHint().GetFromCell();
    event.hint_to = _field->GetMoveHint().GetToCell();
  }
  if (on_hint) on_hint(event.hint_from, event.hint_to);
  Event(event);
}

void FieldTestHost::OnMove(const MoveStatData& move) {
  // The callback comes first, so while it runs `events` does not hold this move yet.
  if (on_move) on_move(move);
  HostUserEvent event;
  event.kind = KIND_MOVE;
  event.move = move;
  Event(event);
}

void FieldTestHost::OnFieldStatistics(const LevelPlayStatistics& statistics) {
  // Counted even with recording off, while the copy below is kept only with recording on.
  ++field_statistics_count;
  if (!recording) return;
  // The first report allocates the copy and later ones assign into it, so a pointer taken from it
  // stays valid and shows the newest values.
  if (!last_field_statistics)
    last_field_statistics = std::make_unique<LevelPlayStatistics>(statistics);
  else
    *last_field_statistics = statistics;
  if (record_field_statistics) {
    HostUserEvent event;
    event.kind = KIND_FIELD_STATISTICS;
    Event(event);
  }
}

void FieldTestHost::OnBonusApplied() {
  HostUserEvent event;
  event.kind = KIND_BONUS_APPLIED;
  Event(event);
}

void FieldTestHost::OnIdle(float seconds) {
  HostUserEvent event;
  event.kind = KIND_IDLE;
  event.seconds = seconds;
  Event(event);
}

void FieldTestHost::OnPrizeBall(int chip_type) {
  HostUserEvent event;
  event.kind = KIND_PRIZE_BALL;
  event.chip_type = chip_type;
  Event(event);
}
