// The creation calls of the caches provider and of the engine systems, and the records the
// start-up hands them. The engine start-up reaches every system through this one table,
// so the whole start-up and shutdown can run with test doubles.
#pragma once

#include <functional>

#include "EngineDesc.h"
#include "core/singleton_ptr.h"
#include "resources/ResourcesDesc.h"
#include "systems/CursorSystemDesc.h"
#include "systems/EngineState.h"
#include "systems/LoopDesc.h"
#include "systems/MagicDesc.h"
#include "systems/ParticlesDesc.h"

namespace zant::engine_impl {

struct EngineFactory {
  template <class Provider, class... Args>
  using creator = std::function<core::singleton_ptr<Provider>(Args...)>;

  creator<resources_impl::IResourceCachesProvider, const ResourcesDesc&> create_resource_caches;
  creator<ILocaleProvider> create_locale;
  creator<ITextProvider> create_text;
  creator<IValuesProvider> create_values;
  creator<IMediaProvider> create_media;
  creator<IPyroProvider> create_pyro;
  creator<IMagicProvider, const MagicDesc&> create_magic;
  creator<IParticlesProvider, const ParticlesDesc&> create_particles;
  creator<IControlsProvider> create_controls;
  creator<IObserversProvider> create_observers;
  creator<ICursorProvider, const CursorSystemDesc&> create_cursor;
  creator<ILoopProvider, const LoopDesc&> create_loop;
};

// The engine's own systems.
EngineFactory DefaultEngineFactory();

// The table the next InitEngine uses; the default systems until replaced.
const EngineFactory& GetEngineFactory();
void SetEngineFactory(const EngineFactory& factory);

// The records of the start-up record's groups. The Magic system always gets a 1024 by
// 1024 atlas and interpolation 0.
MagicDesc MakeMagicDesc(const EngineDesc::Magic& magic);
ParticlesDesc MakeParticlesDesc(int particles_option);
CursorSystemDesc MakeCursorSystemDesc(const EngineDesc::Cursor& cursor, Backend backend = Backend::Real);

}  // namespace zant::engine_impl
