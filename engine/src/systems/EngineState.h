// What the engine start-up keeps between InitEngine and ShutdownEngine: how far it got
// and each system's provider (empty while the system does not exist).
#pragma once

#include "core/singleton_ptr.h"
#include "resources/ResourcesDesc.h"
#include "resources/caches/impl/IResourceCachesProvider.h"
#include "systems/controls/IControlsProvider.h"
#include "systems/cursor/ICursorProvider.h"
#include "systems/locale/ILocaleProvider.h"
#include "systems/locale/IPyroProvider.h"
#include "systems/locale/ITextProvider.h"
#include "systems/loop/ILoopProvider.h"
#include "systems/magic/IMagicProvider.h"
#include "systems/magic/IParticlesProvider.h"
#include "systems/media/IMediaProvider.h"
#include "systems/observers/IObserversProvider.h"
#include "systems/values/IValuesProvider.h"

namespace zant {

struct EngineDesc;

// The resource phase: the caches provider and the resources:: accessors.
void CreateResourceManager(const ResourcesDesc& desc);
void DestroyResourceManager();
// Stage 7: the (empty) Pyro system, then the Magic system.
void CreateParticleEngines(const EngineDesc& desc);
void DestroyParticleEngines();

}  // namespace zant

namespace zant::engine_impl {

// 0 before the start-up, 1 after the kernel, 2 after the resource manager, N just before
// the system of stage N (3 locale ... 12 loop) is made, 13 when complete. Never lowered.
extern int systems_stage;
// 1 once the caches provider exists.
extern int resources_stage;
// 1 once the Pyro system exists, 2 once the Magic system exists.
extern int particle_engines_stage;

extern core::singleton_ptr<resources_impl::IResourceCachesProvider> resource_caches_provider;
extern core::singleton_ptr<ILocaleProvider> locale_provider;
extern core::singleton_ptr<ITextProvider> text_provider;
extern core::singleton_ptr<IValuesProvider> values_provider;
extern core::singleton_ptr<IMediaProvider> media_provider;
extern core::singleton_ptr<IPyroProvider> pyro_provider;
extern core::singleton_ptr<IMagicProvider> magic_provider;
extern core::singleton_ptr<IParticlesProvider> particles_provider;
extern core::singleton_ptr<IControlsProvider> controls_provider;
extern core::singleton_ptr<IObserversProvider> observers_provider;
extern core::singleton_ptr<ICursorProvider> cursor_provider;
extern core::singleton_ptr<ILoopProvider> loop_provider;

}  // namespace zant::engine_impl
