// A runnable that passes every step to the demo's own and saves the picture presented on
// the demo's last frame (its --screenshot FILE).
#pragma once

#include <functional>
#include <string>

#include "systems/IRunnable.h"

namespace zant::demo {

class LastFrameShot final : public IRunnable {
public:
  // is_last answers whether the frame about to render is the demo's last; an empty path
  // saves nothing.
  LastFrameShot(IRunnable& inner, std::function<bool()> is_last, std::string path);

  void ProcessInput(float dt) override { _inner.ProcessInput(dt); }
  bool Update(float dt) override { return _inner.Update(dt); }
  void Render() override;
  void Start() override { _inner.Start(); }
  void Stop() override { _inner.Stop(); }
  bool OnActivate() override { return _inner.OnActivate(); }
  bool OnDeactivate() override { return _inner.OnDeactivate(); }
  bool OnClose() override { return _inner.OnClose(); }
  bool OnDeviceRestored() override { return _inner.OnDeviceRestored(); }

  // A shot was asked for and could not be saved.
  bool Failed() const { return _armed && !_saved; }

private:
  IRunnable& _inner;
  std::function<bool()> _is_last;
  std::string _path;
  bool _armed = false;
  bool _saved = false;
};

}  // namespace zant::demo
