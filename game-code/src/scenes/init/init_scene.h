// The scene that runs the game's start-up steps, one per frame, under a progress bar,
// then holds the full bar for a moment (or until Escape, Space or a click) and finishes
// with result 0. Its sound theme plays from its start and stops when it finishes.
#pragma once

#include <memory>

#include "gui/AScene.h"
#include "sound/CSoundTheme.h"

class IGameInit;

namespace zant {
class CGuiDialog;
class CGuiProgressBar;
}  // namespace zant

class CInitScene : public zant::AScene {
public:
  static constexpr const char* kLayout = "Settings/Scenes/Init/init.xml";

  explicit CInitScene(IGameInit& init);
  ~CInitScene() override;

  bool Update(float dt) override;

  int GetStepsRun() const { return _next_step; }
  bool IsHolding() const { return _holding; }
  const CSoundTheme& GetSoundTheme() const { return _theme; }

protected:
  bool DoLoad() override;
  void DoUnload() override;
  void DoStart() override;
  void DoStop() override;

private:
  bool HoldEnded(float dt);

  IGameInit& _init;
  std::shared_ptr<zant::CGuiDialog> _dialog;
  std::shared_ptr<zant::CGuiProgressBar> _bar;
  CSoundTheme _theme;
  float _hold_time = 0.0f;
  int _count = -1;
  int _next_step = 0;
  bool _shown = false;
  bool _holding = false;
  float _held = 0.0f;
};
