// Creates the values system and publishes it through engine::values; Close empties the
// accessor and destroys the system the way the engine shutdown does.
#pragma once

#include "core/singleton_ptr.h"
#include "systems/engine.h"
#include "systems/values/impl/CValuesSystem.h"

namespace zant::test {

class ScopedValuesSystem {
public:
  ScopedValuesSystem() : _provider(engine_impl::CreateValuesSystem()) { engine::values.Set(_provider->GetValues()); }
  ~ScopedValuesSystem() { Close(); }
  ScopedValuesSystem(const ScopedValuesSystem&) = delete;
  ScopedValuesSystem& operator=(const ScopedValuesSystem&) = delete;

  IValues* operator->() const { return engine::values.Get(); }

  void Close() {
    if (_provider.IsEmpty()) return;
    engine::values.Reset();
    _provider->Destroy();
    _provider = {};
  }

private:
  core::singleton_ptr<engine_impl::IValuesProvider> _provider;
};

}  // namespace zant::test
