// The base of every panel along the top of the game screen: the level-time danger cycle
// on the play clock, the resource multiplier markers and the resource icons that flying
// chips aim at.
#pragma once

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

  zant::core::vec2 GetResourceIconPosition(int resource) const;
  void ShowMultipliers(int multiplier, float seconds);
  void HideMultipliers(bool at_once);

protected:
  virtual void StartDanger() = 0;
  virtual void StopDanger() = 0;
  virtual bool IsDangerEnabled() const { return true; }
};
