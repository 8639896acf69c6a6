// Creates the observers system and publishes it through engine::observers; Close
// empties the accessor and destroys the system the way the engine shutdown does.
#pragma once

#include "core/singleton_ptr.h"
#include "systems/engine.h"
#include "systems/observers/impl/CObserversSystem.h"

namespace zant::test {

class ScopedObserversSystem {
public:
  ScopedObserversSystem() : _provider(engine_impl::CreateObserversSystem()) {
    engine::observers.Set(_provider->GetObservers());
  }
  ~ScopedObserversSystem() { Close(); }
  ScopedObserversSystem(const ScopedObserversSystem&) = delete;
  ScopedObserversSystem& operator=(const ScopedObserversSystem&) = delete;

  IObservers* operator->() const { return engine::observers.Get(); }
  engine_impl::CObserversSystem& System() const { return *engine_impl::CObserversSystem::Instance(); }

  // Accessor first, then the system.
  void Close() {
    if (_provider.IsEmpty()) return;
    engine::observers.Reset();
    _provider->Destroy();
    _provider = {};
  }

private:
  core::singleton_ptr<engine_impl::IObserversProvider> _provider;
};

}  // namespace zant::test
