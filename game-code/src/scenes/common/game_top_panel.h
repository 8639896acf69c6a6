// The base of every panel along the top of the game screen: the level-time danger cycle
// on the play clock, the resource multiplier markers and the resource icons that flying
// chips aim at.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/timer.h"
#include "core/vec2.h"
#include "gui/CGuiDialogEx.h"

class AGameTopPanel : public zant::CGuiDialogEx {
public:
  AGameTopPanel(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~AGameTopPanel() override;

  void SetLevelTime(float level_time);
  void UpdateDanger(float time_left, bool frozen);
  void StopDangerCycle();
  bool IsDangerRunning() const;
  // True once after each start of the danger sound; reading clears it.
  bool WasDangerSoundStarted();
  // The running cycle's length in ms (the last one's once the danger ended).
  uint32_t GetDangerPeriod() const { return _danger_timer.GetDuration(); }

  zant::core::vec2 GetResourceIconPosition(int resource) const;
  void ShowMultipliers(int multiplier, float seconds);
  void HideMultipliers(bool at_once);

  // Reads GV_LEVEL_TIME_LEFT while a cycle runs: the game value must exist by then.
  bool DoUpdate(float dt) override;

  // The cycle length for the time left: start_period at start_time, end_period at
  // end_time and below, a straight line between, either way round.
  static uint32_t DangerPeriod(uint32_t start_period, uint32_t end_period, float start_time, float end_time,
                               float time_left);

protected:
  virtual void StartDanger() = 0;
  virtual void StopDanger() = 0;
  virtual bool IsDangerEnabled() const { return true; }

private:
  void StartDangerCycle(float time_left);
  void ShowMultiplier(int n, int multiplier);
  void BlinkMultiplier(int n);
  void HideMultiplier(int n);
  void HideMultiplierNow(int n);

  float _start_time_percent = 0.0f;
  float _end_time_percent = 0.0f;
  float _danger_start_time = 0.0f;
  float _danger_end_time = 0.0f;
  uint32_t _start_period = 0;
  uint32_t _end_period = 0;
  zant::core::game_timer _sound_timer;
  uint32_t _delay_before_sound = 0;
  std::string _danger_sound;
  std::string _multiplier_blink_sound;
  std::string _multiplier_hide_sound;
  zant::core::game_timer _danger_timer;
  // True so that the constructor's hiding resets the markers.
  bool _multipliers_shown = true;
  std::array<int, 3> _shown_resources{};
  bool _danger_sound_started = false;
};
