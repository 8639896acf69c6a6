/*
 * Starts and stops the engine in layers. InitEngine makes the kernel, then the resource caches,
 * then walks a table of rows, which get their providers from the engine factory and publish the
 * interfaces through global accessors. ShutdownEngine walks the same table backwards and then
 * takes down the caches and the kernel. The order matters because later layers use earlier ones:
 * the log belongs to the kernel, and the locale row reads resources::locales. Providers and stage
 * numbers are globals, so there is one engine at a time.
 */
#include "Engine.h"

#include <iterator>

#include "core/failure.h"
#include "core/stopwatch.h"
#include "kernel/Kernel.h"
#include "kernel/kernel.h"
#include "resources/ILocaleCache.h"
#include "resources/resources.h"
#include "systems/EngineFactory.h"
#include "systems/EngineState.h"
#include "systems/ILocale.h"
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
core::singleton_ptr<Provider> MadeEngineSystem(core::singleton_ptr<Provider> provider) {
  // Checked here because the callers go straight through the pointer to fetch the interface they
  // publish.
  ZANT_VERIFY(!provider.IsEmpty());
  return provider;
}

// Unpublishes, then destroys, a system that exists, and forgets its provider so a second
// shutdown finds nothing. Presence, not the stage number, decides: a system made at a
// stage whose later step failed is still taken down.
template <class Provider, class... Accessors>
void DestroyEngineSystem(core::singleton_ptr<Provider>& provider, Accessors&... accessors) {
  // An empty provider makes the call do nothing, which is what lets the shutdown run every row
  // after a start that stopped early.
  if (provider.IsEmpty()) return;
  (accessors.Reset(), ...);
  // The accessors are reset before this call, so the system can no longer be reached through them
  // while it is being destroyed.
  provider->Destroy();
  provider = {};
}

// One row a stage: the start-up and the shutdown walk the same table.
struct EngineSystemRow {
  // Copied to systems_stage just before create runs; the shutdown goes by the row's position and
  // does not read it.
  int stage;
  // A plain function pointer, so the lambdas capture nothing and keep what they make in the
  // globals above.
  void (*create)(const EngineDesc& desc);
  // Has to be harmless when create never ran, since the shutdown calls it on every row.
  void (*destroy)();
};

// Listed in start order, with stages 3 to 12: 1 and 2 stand for the kernel and the resource
// manager, and 13 for a finished start.
const EngineSystemRow kEngineSystemRows[] = {
    {3,
     [](const EngineDesc&) {
       locale_provider = MadeEngineSystem(GetEngineFactory().create_locale());
       // Published before the default locale is chosen, because SetLocale is called through this
       // accessor. The choice also needs resources::locales, set in stage 2's work.
       engine::locale.Set(locale_provider->GetLocale());
       // A script without a default language leaves the empty locale current.
       engine::locale->SetLocale(resources::locales->GetDefaultLocale());
     },
     [] { DestroyEngineSystem(locale_provider, engine::locale); }},
    {4,
     [](const EngineDesc&) {
       text_provider = MadeEngineSystem(GetEngineFactory().create_text());
       engine::text.Set(text_provider->GetText());
     },
     [] { DestroyEngineSystem(text_provider, engine::text); }},
    {5,
     [](const EngineDesc&) {
       values_provider = MadeEngineSystem(GetEngineFactory().create_values());
       engine::values.Set(values_provider->GetValues());
     },
     [] { DestroyEngineSystem(values_provider, engine::values); }},
    {6,
     [](const EngineDesc&) {
       media_provider = MadeEngineSystem(GetEngineFactory().create_media());
       engine::media.Set(media_provider->GetMedia());
       // One provider hands out two interfaces, so the destroy call of this row has to name both
       // accessors; one left out would stay set after the system is gone.
       engine::media_internal.Set(media_provider->GetMediaInternal());
     },
     [] { DestroyEngineSystem(media_provider, engine::media, engine::media_internal); }},
    {7, [](const EngineDesc& desc) { CreateParticleEngines(desc); }, [] { DestroyParticleEngines(); }},
    {8,
     [](const EngineDesc& desc) {
       particles_provider =
           MadeEngineSystem(GetEngineFactory().create_particles(MakeParticlesDesc(desc.particles_option)));
       engine::particles.Set(particles_provider->GetParticles());
     },
     [] { DestroyEngineSystem(particles_provider, engine::particles); }},
    {9,
     [](const EngineDesc&) {
       controls_provider = MadeEngineSystem(GetEngineFactory().create_controls());
       engine::controls.Set(controls_provider->GetControls());
     },
     [] { DestroyEngineSystem(controls_provider, engine::controls); }},
    {10,
     [](const EngineDesc&) {
       observers_provider = MadeEngineSystem(GetEngineFactory().create_observers());
       engine::observers.Set(observers_provider->GetObservers());
     },
     [] { DestroyEngineSystem(observers_provider, engine::observers); }},
    {11,
     [](const EngineDesc& desc) {
       // The cursor's record draws on two parts of the start-up record, the cursor group and the
       // backend.
       cursor_provider =
           MadeEngineSystem(GetEngineFactory().create_cursor(MakeCursorSystemDesc(desc.cursor, desc.backend)));
       engine::cursor.Set(cursor_provider->GetCursor());
       engine::cursor_internal.Set(cursor_provider->GetCursorInternal());
     },
     [] { DestroyEngineSystem(cursor_provider, engine::cursor, engine::cursor_internal); }},
    {12,
     [](const EngineDesc& desc) {
       // The start-up record's loop group is the loop's own record.
       loop_provider = MadeEngineSystem(GetEngineFactory().create_loop(desc.loop));
       engine::loop.Set(loop_provider->GetLoop());
     },
     [] { DestroyEngineSystem(loop_provider, engine::loop); }},
};

}  // namespace

}  // namespace engine_impl

void CreateResourceManager(const ResourcesDesc& desc) {
  // The start-up record's resources group is the provider's own record.
  engine_impl::resource_caches_provider =
      engine_impl::MadeEngineSystem(engine_impl::GetEngineFactory().create_resource_caches(desc));
  // Set as soon as the provider exists and ahead of the accessors, so DestroyResourceManager does
  // its work even when a step below fails.
  engine_impl::resources_stage = 1;
  resources::xml.Set(engine_impl::resource_caches_provider->GetXmlCache());
  resources::render_states.Set(engine_impl::resource_caches_provider->GetRenderStateCache());
  resources::textures.Set(engine_impl::resource_caches_provider->GetTextureCache());
  resources::sounds.Set(engine_impl::resource_caches_provider->GetSoundCache());
  resources::musics.Set(engine_impl::resource_caches_provider->GetMusicCache());
  resources::sprites.Set(engine_impl::resource_caches_provider->GetSpriteCache());
  resources::fonts.Set(engine_impl::resource_caches_provider->GetFontCache());
  resources::locales.Set(engine_impl::resource_caches_provider->GetLocaleCache());
  resources::gui.Set(engine_impl::resource_caches_provider->GetGuiCache());
  resources::cursors.Set(engine_impl::resource_caches_provider->GetCursorCache());
}

void DestroyResourceManager() {
  // The stage is not set back to 0 afterwards, so a second call passes this test too; it resets
  // the accessors again and then finds the provider empty.
  if (engine_impl::resources_stage != 1) return;
  // Accessors are reset in the reverse of the order in which CreateResourceManager set them.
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
  // No accessors are passed, as all ten were reset above.
  engine_impl::DestroyEngineSystem(engine_impl::resource_caches_provider);
}

// Two systems share one row of the table, so they keep a stage count of their own.
void CreateParticleEngines(const EngineDesc& desc) {
  const engine_impl::EngineFactory& factory = engine_impl::GetEngineFactory();
  engine_impl::pyro_provider = engine_impl::MadeEngineSystem(factory.create_pyro());
  engine::pyro.Set(engine_impl::pyro_provider->GetPyro());
  // If making Magic fails after this, the count stays at 1 and DestroyParticleEngines takes down
  // Pyro alone.
  engine_impl::particle_engines_stage = 1;
  engine_impl::magic_provider =
      engine_impl::MadeEngineSystem(factory.create_magic(engine_impl::MakeMagicDesc(desc.magic)));
  engine::magic.Set(engine_impl::magic_provider->GetMagic());
  engine_impl::particle_engines_stage = 2;
}

// Undoes the pair in reverse order: a count of 2 covers Magic and then Pyro, 1 only Pyro, 0
// neither.
void DestroyParticleEngines() {
  if (engine_impl::particle_engines_stage > 1)
    engine_impl::DestroyEngineSystem(engine_impl::magic_provider, engine::magic);
  if (engine_impl::particle_engines_stage > 0)
    engine_impl::DestroyEngineSystem(engine_impl::pyro_provider, engine::pyro);
}

void InitEngine(const EngineDesc& desc) {
  // Timer 0 is started once in this function, and the three times logged below are all read from
  // it with no restart in between.
  core::StartTimer(0);
  // Every run started here draws its 3D objects through the bridge.
  UseGraphics3dBridge(true);
  // The kernel has to come first: the very next statement already writes to kernel::log.
  CreateKernel(desc);
  kernel::log->Message("Kernel initialized in %5.3f seconds", core::GetTimerSeconds(0));
  // From a stage above 0 on, ShutdownEngine writes its headers, provided the log is still alive.
  engine_impl::systems_stage = 1;

  kernel::log->Header("Creating resource manager...");
  CreateResourceManager(desc.resources);
  kernel::log->Message("Resource manager initialized in %5.3f seconds", core::GetTimerSeconds(0));
  engine_impl::systems_stage = 2;

  kernel::log->Header("Creating engine systems...");
  for (const engine_impl::EngineSystemRow& row : engine_impl::kEngineSystemRows) {
    // Set before create, so a failure leaves the number of the system being made: 6 means that
    // locale, text and values are done and media is not.
    engine_impl::systems_stage = row.stage;
    row.create(desc);
  }
  kernel::log->Message("Engine systems initialized in %5.3f seconds", core::GetTimerSeconds(0));
  engine_impl::systems_stage = 13;
}

// Also serves a start that stopped halfway, as each step below checks for itself what there is to
// take down or leaves that to the function it calls.
void ShutdownEngine() {
  // Headers only while the log lives: a second shutdown comes after the kernel's teardown.
  const bool headers = engine_impl::systems_stage > 0 && kernel::IsLogAlive();
  if (headers) kernel::log->Header("Destroying engine systems...");
  // Runs from stage 12 back to 3 whatever systems_stage says, so a system goes before those made
  // ahead of it.
  for (auto row = std::rbegin(engine_impl::kEngineSystemRows); row != std::rend(engine_impl::kEngineSystemRows); ++row)
    row->destroy();
  // The log is asked about again because the rows have run since the first check.
  if (headers && kernel::IsLogAlive()) kernel::log->Header("Destroying resource manager...");
  // The caches go after the systems because the systems were started on top of them; the current
  // locale, for one, was taken from resources::locales.
  DestroyResourceManager();
  DestroyKernel();
  UseGraphics3dBridge(false);
}

}  // namespace zant
