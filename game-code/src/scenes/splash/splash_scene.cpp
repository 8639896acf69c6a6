#include "scenes/splash/splash_scene.h"

#include "IGameInit.h"
#include "scenes/splash/init_dialog.h"
#include "scenes/splash/splash_dialog.h"

CSplashScene::CSplashScene(IGameInit* init) : AScene("Splash"), _machine(this), _init(init) {}

CSplashScene::~CSplashScene() = default;

bool CSplashScene::PostUpdate(float /*dt*/) {
  _machine.Run();
  return IsRunning();
}
bool CSplashScene::DoLoad() { return true; }
void CSplashScene::DoStart() {}
void CSplashScene::DoStop() {}
void CSplashScene::SplashHandler() {}
void CSplashScene::InitHandler() {}
