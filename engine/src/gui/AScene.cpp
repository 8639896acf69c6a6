/*
 * Moves a scene between unloaded, loaded and running, with the Do hooks doing the work of each
 * step. Loading a live scene reloads it: stop, unload, load, then start again if it was running.
 */
#include "gui/AScene.h"

#include "kernel/IGraphics.h"
#include "kernel/kernel.h"

namespace zant {

AScene::AScene(const std::string& name) {
  SetId(name);
  if (kernel::graphics.IsAlive()) {
    SetSize(static_cast<float>(kernel::graphics->GetWidth()), static_cast<float>(kernel::graphics->GetHeight()));
  }
}

AScene::~AScene() = default;

bool AScene::Load() {
  if (_state == Starting || _state == Stopping) return false;
  const bool reload = _state == Loaded || _state == Running;
  const bool was_running = _state == Running;
  if (reload) {
    OnBeforeReload();
    // Each state is tested afresh, since the hook above may have changed it and Stop turns Running
    // into Loaded.
    if (_state == Running) Stop();
    if (_state == Loaded) {
      DoUnload();
      _state = Unloaded;
    }
  }
  // A failed reload stays Unloaded, and OnAfterReload does not run.
  if (!DoLoad()) return false;
  _state = Loaded;
  if (reload) {
    if (was_running) Start();
    OnAfterReload();
  }
  return true;
}

void AScene::Unload() {
  if (_state != Loaded) return;
  DoUnload();
  _state = Unloaded;
}

void AScene::Finish(int result) {
  _state = Stopping;
  _finished = 1;
  SetResult(result);
}

void AScene::Start() {
  _state = Starting;
  DoStart();
  _state = Running;
  _finished = 0;
  SetResult(0);
}

void AScene::Stop() {
  _state = Stopping;
  DoStop();
  _state = Loaded;
  _parameter = 0;
}

}  // namespace zant
