/*
 * Holds the one table of creation calls that the engine start-up goes through, and builds the
 * records that some of those calls take. The table starts out with the default systems and is
 * replaced whole by SetEngineFactory. Engine.cpp looks it up while it creates, so a replacement
 * belongs before InitEngine; one made halfway would mix systems from two tables.
 */
#include "systems/EngineFactory.h"

#include "resources/caches/impl/CResourceCachesProvider.h"
#include "systems/controls/impl/CControlsSystem.h"
#include "systems/cursor/impl/CCursorSystem.h"
#include "systems/locale/impl/CEmptyPyroSystem.h"
#include "systems/locale/impl/CLocaleSystem.h"
#include "systems/locale/impl/CTextSystem.h"
#include "systems/loop/impl/CLoopSystem.h"
#include "systems/magic/impl/CMagicSystem.h"
#include "systems/magic/impl/CParticlesSystem.h"
#include "systems/media/impl/CMediaSystem.h"
#include "systems/observers/impl/CObserversSystem.h"
#include "systems/values/impl/CValuesSystem.h"

namespace zant::engine_impl {

namespace {

EngineFactory& CurrentEngineFactory() {
  // A local static is built on first use, so the table is ready even for a caller that runs during
  // static initialisation.
  static EngineFactory factory = DefaultEngineFactory();
  return factory;
}

}  // namespace

EngineFactory DefaultEngineFactory() {
  EngineFactory factory;
  factory.create_resource_caches = [](const ResourcesDesc& desc) { return resources_impl::CreateResourceCaches(desc); };
  factory.create_locale = [] { return CreateLocaleSystem(); };
  factory.create_text = [] { return CreateTextSystem(); };
  factory.create_values = [] { return CreateValuesSystem(); };
  factory.create_media = [] { return CreateMediaSystem(); };
  factory.create_pyro = [] { return CreatePyroSystem(); };
  factory.create_magic = [](const MagicDesc& desc) { return CreateMagicSystem(desc); };
  factory.create_particles = [](const ParticlesDesc& desc) { return CreateParticlesSystem(desc); };
  factory.create_controls = [] { return CreateControlsSystem(); };
  factory.create_observers = [] { return CreateObserversSystem(); };
  factory.create_cursor = [](const CursorSystemDesc& desc) { return CreateCursorSystem(desc); };
  factory.create_loop = [](const LoopDesc& desc) { return CreateLoopSystem(desc); };
  return factory;
}

// Refers to the shared table itself: a caller that keeps the reference sees later replacements.
const EngineFactory& GetEngineFactory() { return CurrentEngineFactory(); }

// Copies every entry, so to replace one system, start from DefaultEngineFactory and change that
// entry; calling an entry left empty throws std::bad_function_call.
void SetEngineFactory(const EngineFactory& factory) { CurrentEngineFactory() = factory; }

MagicDesc MakeMagicDesc(const EngineDesc::Magic& magic) {
  MagicDesc desc;
  desc.script = magic.script;
  desc.atlas_size = core::point{1024, 1024};
  desc.interpolation = 0;
  desc.loop_mode = magic.loop_mode;
  desc.position_mode = magic.position_mode;
  return desc;
}

ParticlesDesc MakeParticlesDesc(int particles_option) {
  ParticlesDesc desc;
  desc.option = particles_option;
  return desc;
}

CursorSystemDesc MakeCursorSystemDesc(const EngineDesc::Cursor& cursor, Backend backend) {
  CursorSystemDesc desc;
  desc.backend = backend;
  desc.default_cursor = cursor.default_cursor;
  desc.custom_cursor = cursor.custom_cursor;
  return desc;
}

}  // namespace zant::engine_impl
