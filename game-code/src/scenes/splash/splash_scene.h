// The first scene: the opening items in the splash dialog, then the game's start-up steps
// under the initialisation dialog while the menu's music fades in; it ends with result 0.
// The music channel outlives the scene's stop: the menu takes it and lets it fade out.
#pragma once

#include <memory>
#include <string>

#include "gui/AScene.h"
#include "kernel/IChannel.h"
#include "scenes/scene_state_machine.h"

class CInitDialog;
class CSplashDialog;
class IGameInit;

class CSplashScene : public zant::AScene {
public:
  static constexpr const char* kLayout = "Settings/Scenes/Splash/splash.xml";

  // `init` is not owned and must outlive the scene.
  explicit CSplashScene(IGameInit* init);
  ~CSplashScene() override;

  bool PostUpdate(float dt) override;
  void PostRender() override {}

  // A new reference to the music's channel; empty when no music was started.
  zant::channel_ptr GetMusicChannel() const { return _channel; }
  // 1 from the start until the machine first runs, 0 otherwise: the wide-screen bands
  // are not drawn over a scene that has not had its first update.
  int GetPhase() const { return _phase; }

  const std::shared_ptr<CSplashDialog>& GetSplashDialog() const { return _splash_dialog; }
  const std::shared_ptr<CInitDialog>& GetInitDialog() const { return _init_dialog; }
  const SplashStateMachine<CSplashScene>& GetMachine() const { return _machine; }
  const std::string& GetMusicAlias() const { return _music_alias; }
  int GetMusicVolume() const { return _music_volume; }
  float GetMusicFadeTime() const { return _music_fade_time; }

protected:
  bool DoLoad() override;
  void DoUnload() override {}
  void OnAfterReload() override {}
  void DoStart() override;
  void DoStop() override;

private:
  void SplashHandler();
  void InitHandler();

  SplashStateMachine<CSplashScene> _machine;
  std::string _music_alias;
  int _music_volume = 0;
  float _music_fade_time = 0.0f;
  zant::channel_ptr _channel;
  std::shared_ptr<CSplashDialog> _splash_dialog;
  std::shared_ptr<CInitDialog> _init_dialog;
  IGameInit* _init;
  bool _saved_custom_cursor = false;
  int _phase = 0;
};
