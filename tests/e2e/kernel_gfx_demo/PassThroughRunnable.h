// A runnable that passes every step to the one it wraps; a wrapper overrides the steps it
// adds to and calls inner() for the rest of their work.
#pragma once

#include "systems/IRunnable.h"

namespace zant::demo {

class PassThroughRunnable : public IRunnable {
public:
  explicit PassThroughRunnable(IRunnable& inner) : _inner(inner) {}

  void ProcessInput(float dt) override { _inner.ProcessInput(dt); }
  bool Update(float dt) override { return _inner.Update(dt); }
  void Render() override { _inner.Render(); }
  void Start() override { _inner.Start(); }
  void Stop() override { _inner.Stop(); }
  bool OnActivate() override { return _inner.OnActivate(); }
  bool OnDeactivate() override { return _inner.OnDeactivate(); }
  bool OnClose() override { return _inner.OnClose(); }
  bool OnDeviceRestored() override { return _inner.OnDeviceRestored(); }

protected:
  IRunnable& inner() const { return _inner; }

private:
  IRunnable& _inner;
};

}  // namespace zant::demo
