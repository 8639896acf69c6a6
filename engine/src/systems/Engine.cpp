#include "Engine.h"

#include <iterator>

#include "core/failure.h"
#include "core/stopwatch.h"
#include "kernel/Kernel.h"
#include "kernel/kernel.h"
#include "resources/ILocaleCache.h"
#include "resources/resources.h"
#include "systems/ILocale.h"
#include "systems/EngineFactory.h"
#include "systems/EngineState.h"
#include "systems/engine.h"

namespace zant {

namespace engine_impl {

int systems_stage = 0;
int resources_stage = 0;
int particle_engines_stage = 0;

core::singleton_ptr<resources_impl::IResourceCachesProvider> resource_caches_provider;
core::singleton_ptr<ILocaleProvider> locale_provider;
core::singleton_ptr<ITextProvider> text_provider;
core::singleton_ptr<IValuesProvider> values_provider;
core::singleton_ptr<IMediaProvider> media_provider;
core::singleton_ptr<IPyroProvider> pyro_provider;
core::singleton_ptr<IMagicProvider> magic_provider;
core::singleton_ptr<IParticlesProvider> particles_provider;
core::singleton_ptr<IControlsProvider> controls_provider;
core::singleton_ptr<IObserversProvider> observers_provider;
core::singleton_ptr<ICursorProvider> cursor_provider;
core::singleton_ptr<ILoopProvider> loop_provider;

namespace {

// A creation that answers no object ran out of memory: the system cannot exist.
template <class Provider>
core::singleton_ptr<Provider> MadeSystem(core::singleton_ptr<Provider> provider) {
  ZANT_VERIFY(!provider.IsEmpty());
  return provider;
}

// Unpublishes, then destroys, a system that exists, and forgets its provider so a second
// shutdown finds nothing. Presence, not the stage number, decides: a system made at a
// stage whose later step failed is still taken down.
template <class Provider, class... Accessors>
void DestroySystem(core::singleton_ptr<Provider>& provider, Accessors&... accessors) {
  if (provider.IsEmpty()) return;
  (accessors.Reset(), ...);
  provider->Destroy();
  provider = {};
}

// One row a stage: the start-up and the shutdown walk the same table.
struct SystemRow {
  int stage;
  void (*create)(const EngineDesc& desc);
  void (*destroy)();
};

const SystemRow kSystemRows[] = {
    {3,
     [](const EngineDesc&) {
       locale_provider = MadeSystem(GetEngineFactory().create_locale());
       engine::locale.Set(locale_provider->GetLocale());
       // A script without a default language leaves the empty locale current.
       engine::locale->SetLocale(resources::locales->GetDefaultLocale());
     },
     [] { DestroySystem(locale_provider, engine::locale); }},
    {4,
     [](const EngineDesc&) {
       text_provider = MadeSystem(GetEngineFactory().create_text());
       engine::text.Set(text_provider->GetText());
     },
     [] { DestroySystem(text_provider, engine::text); }},
    {5,
     [](const EngineDesc&) {
       values_provider = MadeSystem(GetEngineFactory().create_values());
       engine::values.Set(values_provider->GetValues());
     },
     [] { DestroySystem(values_provider, engine::values); }},
    {6,
     [](const EngineDesc&) {
       media_provider = MadeSystem(GetEngineFactory().create_media());
       engine::media.Set(media_provider->GetMedia());
       engine::media_internal.Set(media_provider->GetMediaInternal());
     },
     [] { DestroySystem(media_provider, engine::media, engine::media_internal); }},
    {7, [](const EngineDesc& desc) { CreateParticleEngines(desc); }, [] { DestroyParticleEngines(); }},
    {8,
     [](const EngineDesc& desc) {
       particles_provider = MadeSystem(GetEngineFactory().create_particles(MakeParticlesDesc(desc.particles_option)));
       engine::particles.Set(particles_provider->GetParticles());
     },
     [] { DestroySystem(particles_provider, engine::particles); }},
    {9,
     [](const EngineDesc&) {
       controls_provider = MadeSystem(GetEngineFactory().create_controls());
       engine::controls.Set(controls_provider->GetControls());
     },
     [] { DestroySystem(controls_provider, engine::controls); }},
    {10,
     [](const EngineDesc&) {
       observers_provider = MadeSystem(GetEngineFactory().create_observers());
       engine::observers.Set(observers_provider->GetObservers());
     },
     [] { DestroySystem(observers_provider, engine::observers); }},
    {11,
     [](const EngineDesc& desc) {
       cursor_provider = MadeSystem(GetEngineFactory().create_cursor(MakeCursorSystemDesc(desc.cursor)));
       engine::cursor.Set(cursor_provider->GetCursor());
       engine::cursor_internal.Set(cursor_provider->GetCursorInternal());
     },
     [] { DestroySystem(cursor_provider, engine::cursor, engine::cursor_internal); }},
    {12,
     [](const EngineDesc& desc) {
       // The start-up record's loop group is the loop's own record.
       loop_provider = MadeSystem(GetEngineFactory().create_loop(desc.loop));
       engine::loop.Set(loop_provider->GetLoop());
     },
     [] { DestroySystem(loop_provider, engine::loop); }},
};

}  // namespace

}  // namespace engine_impl

using namespace engine_impl;

void CreateResourceManager(const ResourcesDesc& desc) {
  // The start-up record's resources group is the provider's own record.
  resource_caches_provider = MadeSystem(GetEngineFactory().create_resource_caches(desc));
  resources_stage = 1;
  resources::xml.Set(resource_caches_provider->GetXmlCache());
  resources::render_states.Set(resource_caches_provider->GetRenderStateCache());
  resources::textures.Set(resource_caches_provider->GetTextureCache());
  resources::sounds.Set(resource_caches_provider->GetSoundCache());
  resources::musics.Set(resource_caches_provider->GetMusicCache());
  resources::sprites.Set(resource_caches_provider->GetSpriteCache());
  resources::fonts.Set(resource_caches_provider->GetFontCache());
  resources::locales.Set(resource_caches_provider->GetLocaleCache());
  resources::gui.Set(resource_caches_provider->GetGuiCache());
  resources::cursors.Set(resource_caches_provider->GetCursorCache());
}

void DestroyResourceManager() {
  if (resources_stage != 1) return;
  resources::cursors.Reset();
  resources::gui.Reset();
  resources::locales.Reset();
  resources::fonts.Reset();
  resources::sprites.Reset();
  resources::musics.Reset();
  resources::sounds.Reset();
  resources::textures.Reset();
  resources::render_states.Reset();
  resources::xml.Reset();
  DestroySystem(resource_caches_provider);
}

void CreateParticleEngines(const EngineDesc& desc) {
  const EngineFactory& factory = GetEngineFactory();
  pyro_provider = MadeSystem(factory.create_pyro());
  engine::pyro.Set(pyro_provider->GetPyro());
  particle_engines_stage = 1;
  magic_provider = MadeSystem(factory.create_magic(MakeMagicDesc(desc.magic)));
  engine::magic.Set(magic_provider->GetMagic());
  particle_engines_stage = 2;
}

void DestroyParticleEngines() {
  if (particle_engines_stage > 1) DestroySystem(magic_provider, engine::magic);
  if (particle_engines_stage > 0) DestroySystem(pyro_provider, engine::pyro);
}

void InitEngine(const EngineDesc& desc) {
  core::StartTimer(0);
  CreateKernel(desc);
  kernel::log->Message("Kernel initialized in %5.3f seconds", core::GetTimerSeconds(0));
  systems_stage = 1;

  kernel::log->Header("Creating resource manager...");
  CreateResourceManager(desc.resources);
  kernel::log->Message("Resource manager initialized in %5.3f seconds", core::GetTimerSeconds(0));
  systems_stage = 2;

  kernel::log->Header("Creating engine systems...");
  for (const SystemRow& row : kSystemRows) {
    systems_stage = row.stage;
    row.create(desc);
  }
  kernel::log->Message("Engine systems initialized in %5.3f seconds", core::GetTimerSeconds(0));
  systems_stage = 13;
}

void ShutdownEngine() {
  // Headers only while the log lives: a second shutdown comes after the kernel's teardown.
  const bool headers = systems_stage > 0 && kernel::IsLogAlive();
  if (headers) kernel::log->Header("Destroying engine systems...");
  for (auto row = std::rbegin(kSystemRows); row != std::rend(kSystemRows); ++row) row->destroy();
  if (headers && kernel::IsLogAlive()) kernel::log->Header("Destroying resource manager...");
  DestroyResourceManager();
  DestroyKernel();
}

}  // namespace zant
