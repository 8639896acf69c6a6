// What the game field asks of the scene that hosts it: the panels' targets, the level
// timer, the flights in the air, the multiplier display, the blitz super mode and the
// bonus panel. The game scene implements it; a stand-in host does in tests and demos.
#pragma once

#include <memory>

#include "core/vec2.h"

class CFlyingChip;
class CFlyingChipsWidget;

class IFieldSceneServices {
public:
  // Below 10: the top panel's counter of that resource; 10 and above: the bonus panel's
  // button of bonus index - 10.
  virtual zant::core::vec2 GetTargetPosition(int index) const = 0;
  // The open time display's anchor; (0, 0) when none is open.
  virtual zant::core::vec2 GetTimeTargetPosition() const = 0;
  // Ends the time alert and freezes the level timer for at least the seconds.
  virtual void FreezeTime(float seconds) = 0;
  virtual void AddFlyingChip(std::shared_ptr<CFlyingChip> flight) = 0;
  // The scene's flights; null while the scene has none.
  virtual const CFlyingChipsWidget* GetFlyingChips() const = 0;
  // seconds 9999: until it is ended.
  virtual void ShowResourceMultiplier(int multiplier, float seconds) = 0;
  virtual void EndResourceMultiplier(bool at_once) = 0;
  virtual void StartSuperMode() = 0;
  virtual void EndSuperMode(bool at_once) = 0;
  // The scene's level-time step; 0 right after time was added, so the display follows.
  virtual void UpdateLevelTime(float dt) = 0;
  // The level timer's AddTime: capped at the maximum, nothing while frozen outside super time.
  virtual void AddLevelTime(float seconds) = 0;
  virtual void SetUsedBonus(int bonus_index) = 0;
  virtual zant::core::vec2 GetBonusButtonPosition(int bonus_index) const = 0;

protected:
  ~IFieldSceneServices() = default;
};
