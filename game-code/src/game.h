// The game's one application object: the frame loop starts it, drives the current scene
// through it and stops it. It keeps the scenes by identifier and switches between them by
// the result a finished scene reports, runs the start-up steps for the scene that shows
// their progress, reads the configuration at start and writes it at exit.
#pragma once

#include <map>
#include <memory>

#include "IGameInit.h"
#include "core/timer.h"
#include "scenes/game/game_scene_state.h"
#include "systems/IRunnable.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "wide_screen_decorator.h"

namespace zant {
class AScene;
}
class CCommonDialogs;
struct SaveRoot;

enum SceneId : int { SCENE_SPLASH = 1, SCENE_MENU = 2, SCENE_CITY = 3, SCENE_SHOP = 4, SCENE_GAME = 5 };

class CGame : public zant::IRunnable, public IGameInit {
public:
  static constexpr int kInitStepCount = 21;
  static constexpr unsigned kCheckPeriodMs = 10000;

  CGame();
  ~CGame() override;
  CGame(const CGame&) = delete;
  CGame& operator=(const CGame&) = delete;

  // An identifier already present keeps its old scene; a non-empty scene is loaded and opened.
  void AddScene(int id, const std::shared_ptr<zant::AScene>& scene);
  bool SwitchScene(int id, int param);

  void ProcessInput(float dt) override;
  bool Update(float dt) override;
  void Render() override;
  void Start() override;
  void Stop() override;
  bool OnActivate() override;
  bool OnDeactivate() override;
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override;

  int GetInitStepCount() override { return kInitStepCount; }
  void InitStep(int step) override;

  void LoadGameConfig();
  void LoadConfig();
  void Save();
  void DestroyObjects();

  int GetCurrentId() const { return _current_id; }
  int GetPreviousId() const { return _previous_id; }
  const std::shared_ptr<zant::AScene>& GetCurrentScene() const { return _current_scene; }
  const zant::core::timer& GetCheckTimer() const { return _check_timer; }
  const CWideScreenDecorator& GetDecorator() const { return _decorator; }
  // The dialogs the scenes share, from the start-up step that creates them until exit.
  const std::shared_ptr<CCommonDialogs>& GetCommonDialogs() const { return _common_dialogs; }

  // The six saved members of a player's file, for the profile store's load and save.
  SaveRoot GetSaveRoot();

protected:
  // The debug resource grant of the common dialogs: true when it granted this frame.
  // Until the dialogs exist nothing is granted.
  virtual bool GiveDebugResources();
  // The first scene: the splash items, then the start-up steps under their progress bar.
  virtual std::shared_ptr<zant::AScene> CreateSplashScene();

private:
  bool SwitchByResult(int result);
  void HandOverSplash();
  void LoadEmitters(int step);
  void CreateDepots();
  void FinishInit();

  // First, so that it goes last, after the scenes.
  CWideScreenDecorator _decorator;
  std::shared_ptr<zant::AScene> _splash_scene;
  std::map<int, std::shared_ptr<zant::AScene>> _scenes;
  std::shared_ptr<zant::AScene> _current_scene;
  std::shared_ptr<CCommonDialogs> _common_dialogs;
  int _current_id = 0;
  int _previous_id = 0;
  zant::core::timer _check_timer;

  bool _cheats_read = false;
  bool _use_cheats = false;
  unsigned _emitter_files = 0;

  // The saved state of the trophy room, the trophies-submit group and the game scene,
  // kept here until those objects exist and hold it themselves.
  TrophyRoomState _trophy_room_state;
  TrophiesSubmitState _trophies_submit_state;
  GameSceneState _game_scene_state;
};
