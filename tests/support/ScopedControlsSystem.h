// A fresh controls system published as engine::controls over a test's sprite cache published
// as resources::sprites, for fixtures that draw real controls; both are withdrawn, controls
// first, when it ends.
#pragma once

#include "core/singleton_ptr.h"
#include "resources/ResourceCachesFwd.h"

namespace zant::engine_impl {
class IControlsProvider;
}

namespace zant::test {

class ScopedControlsSystem {
public:
  explicit ScopedControlsSystem(ISpriteCache& sprites);
  ~ScopedControlsSystem();
  ScopedControlsSystem(const ScopedControlsSystem&) = delete;
  ScopedControlsSystem& operator=(const ScopedControlsSystem&) = delete;

private:
  bool _alive = true;
  core::singleton_ptr<engine_impl::IControlsProvider> _controls;
};

}  // namespace zant::test
