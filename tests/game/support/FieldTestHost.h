// The stand-in for the game scene around a game field, for the field's tests, its
// benchmark and the field demo. It answers every scene service the field calls and
// records each call; runs the level timer (the statistics' `time` and `time_left` are
// written each frame, clamped at 0), and the play clock (core::play_clock), which moves
// with the frames unless paused; holds a flying-chips widget and a player's record of its
// own; and is the field's user-event door. The record, the user events and the play clock
// are published while the host lives, so only one host may live at a time. Main thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostLevelTimer.h"
#include "HostPlayerRecord.h"
#include "core/vec2.h"
#include "scenes/game/gamefield/field_scene_services.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/game/gamefield/move_stat_data.h"

class CFlyingChip;
class CFlyingChipsWidget;
class CGameField;
class LevelPlayStatistics;

// One user event the field told: its kind, the idle seconds (21), the chip type (22), the
// move report (3), the hint's two cells as the field shows them (2). Kind 5 keeps no copy
// of the statistics; the host's last one is kept.
struct HostUserEvent {
  int kind = 0;
  float seconds = 0.0f;
  int chip_type = -1;
  MoveStatData move;
  int hint_from = -1;
  int hint_to = -1;
};

class FieldTestHost : public IFieldSceneServices, public IFieldUserEvents {
public:
  // Where the panels' counters and buttons stand in the 1024 x 768 window.
  static zant::core::vec2 ResourceCounterPosition(int index);
  static zant::core::vec2 BonusButtonPosition(int index);
  static zant::core::vec2 TimePanelPosition();

  FieldTestHost();
  ~FieldTestHost() override;
  FieldTestHost(const FieldTestHost&) = delete;
  FieldTestHost& operator=(const FieldTestHost&) = delete;

  // The field whose statistics the level time writes and whose tiles the super mode's end
  // resets; null detaches.
  void Attach(CGameField* field);
  // The level timer starts as the scene starts a level: a fresh one with its play time, a
  // resumed one from its statistics' `time_max` (or the play time) and `time_left`.
  void StartLevelTimer(float time_max, float time_left);
  // A resumed level's timer goes on from the statistics' play time.
  void ResumeLevelTimer(float time_max, float time_left, float play_time);
  // One frame: unless paused, the level time steps by dt (the timer, the statistics, the
  // super mode's end) and the play clock moves with it.
  void Frame(float dt);
  void SetPaused(bool paused) { _paused = paused; }
  bool IsPaused() const { return _paused; }

  // IFieldSceneServices.
  zant::core::vec2 GetTargetPosition(int index) const override;
  zant::core::vec2 GetTimeTargetPosition() const override;
  void FreezeTime(float seconds) override;
  void AddFlyingChip(std::shared_ptr<CFlyingChip> flight) override;
  const CFlyingChipsWidget* GetFlyingChips() const override { return _flying.get(); }
  void ShowResourceMultiplier(int multiplier, float seconds) override;
  void EndResourceMultiplier(bool at_once) override;
  void StartSuperMode() override;
  void EndSuperMode(bool at_once) override;
  void UpdateLevelTime(float dt) override;
  void AddLevelTime(float seconds) override;
  void SetUsedBonus(int index) override;
  zant::core::vec2 GetBonusButtonPosition(int index) const override;

  // IFieldUserEvents.
  bool IsPending(int kind) const override { return pending.count(kind) != 0; }
  void OnHintShown() override;
  void OnMove(const MoveStatData& move) override;
  void OnFieldStatistics(const LevelPlayStatistics& statistics) override;
  void OnBonusApplied() override;
  void OnIdle(float seconds) override;
  void OnPrizeBall(int chip_type) override;

  const std::shared_ptr<CFlyingChipsWidget>& FlyingChipsWidget() const { return _flying; }
  HostLevelTimer& Timer() { return _timer; }
  HostPlayerRecord& Record() { return _record; }
  // The play clock's reading, whole ms of the play time (ties to even).
  uint32_t PlayTimeMs() const;

  // What the field asked of the scene, in order: "FreezeTime 2", "AddFlyingChip 10 1",
  // "ShowResourceMultiplier 2 9999", "EndResourceMultiplier 1", "StartSuperMode",
  // "EndSuperMode 0", "UpdateLevelTime 0", "AddLevelTime 1.5", "SetUsedBonus 3",
  // "GetBonusButtonPosition 3", "GetTargetPosition 12", "GetTimeTargetPosition".
  mutable std::vector<std::string> calls;
  // The user events, in order (kind 5 only while record_field_statistics).
  std::vector<HostUserEvent> events;
  // The kinds IsPending answers true for: every kind unless a caller narrows it.
  std::set<int> pending = {2, 3, 5, 19, 21, 22};
  // Off: calls and events are not kept (the benchmark, a long demo run).
  bool recording = true;
  bool record_field_statistics = false;
  // The last statistics told with kind 5, and how often they were.
  std::unique_ptr<LevelPlayStatistics> last_field_statistics;
  int field_statistics_count = 0;
  // Told each move report, recording or not (the demo prints them).
  std::function<void(const MoveStatData&)> on_move;
  // Told each shown move hint's cells, lower first, recording or not (the demo prints them).
  std::function<void(int, int)> on_hint;
  // Told each bonus use the field reports (SetUsedBonus), each freeze of the level time and
  // each resource multiplier shown, recording or not (the demo prints them).
  std::function<void(int)> on_used_bonus;
  std::function<void(float)> on_freeze;
  std::function<void(int, float)> on_multiplier;

private:
  void Record(std::string call) const;
  void Event(const HostUserEvent& event);
  void StepLevelTime(float dt);

  HostPlayerRecord _record;
  HostLevelTimer _timer;
  std::shared_ptr<CFlyingChipsWidget> _flying;
  CGameField* _field = nullptr;
  bool _paused = false;
};
