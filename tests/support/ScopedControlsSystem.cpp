/*
 * Publishes the sprite cache, then creates the controls system and publishes its controls;
 * teardown runs backwards, so the cache stays published until the system is destroyed.
 */
#include "support/ScopedControlsSystem.h"

#include "resources/resources.h"
#include "systems/IControls.h"
#include "systems/controls/IControlsProvider.h"
#include "systems/controls/impl/CControlsSystem.h"
#include "systems/engine.h"

namespace zant::test {

ScopedControlsSystem::ScopedControlsSystem(ISpriteCache& sprites) {
  // The cache is borrowed and must outlive this object.
  resources::sprites.Set({&sprites, &_alive});
  _controls = engine_impl::CreateControlsSystem();
  engine::controls.Set(_controls->GetControls());
}

ScopedControlsSystem::~ScopedControlsSystem() {
  engine::controls.Reset();
  _controls->Destroy();
  resources::sprites.Reset();
}

}  // namespace zant::test
