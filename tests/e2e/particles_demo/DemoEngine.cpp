/*
 * Builds the resource caches, then the engine systems that follow them, and publishes each through
 * a global accessor, so other code reaches them without holding this object. Particle data comes
 * later: OpenParticles opens the script and fixes how many steps share its files, then LoadStep is
 * called until it answers true.
 */
#include "DemoEngine.h"

#include <algorithm>

#include "resources/caches/impl/CCursorCache.h"
#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "systems/ICursor.h"
#include "systems/IMagic.h"
#include "systems/MagicDesc.h"
#include "systems/ParticlesDesc.h"
#include "systems/cursor/ICursorProvider.h"
#include "systems/cursor/impl/CCursorSystem.h"
#include "systems/engine.h"
#include "systems/magic/IMagicProvider.h"
#include "systems/magic/IParticlesProvider.h"
#include "systems/magic/impl/CMagicSystem.h"
#include "systems/magic/impl/CParticlesSystem.h"

namespace zant::demo {

// The caches live as long as the demo; one alive flag serves them all.
struct DemoEngine::Caches {
  explicit Caches(const bool* alive_flag)
      : xml(true),
        xml_ptr(&xml, alive_flag),
        render_states(xml_ptr, nullptr),
        render_states_ptr(&render_states, alive_flag),
        textures(DemoEngine::kGraphics, false, xml_ptr),
        textures_ptr(&textures, alive_flag),
        sprites(DemoEngine::kGraphics, false, 60.0f, xml_ptr, render_states_ptr, textures_ptr),
        cursors(DemoEngine::kCursors, false, xml_ptr) {}

  // Declaration order is construction order: caches take pointers to earlier members, and
  // destruction in reverse drops the users before what they use.
  resources_impl::CXmlCache xml;
  core::singleton_ptr<IXmlCache> xml_ptr;
  resources_impl::CRenderStateCache render_states;
  core::singleton_ptr<IRenderStateCache> render_states_ptr;
  resources_impl::CTextureCache textures;
  core::singleton_ptr<ITextureCache> textures_ptr;
  resources_impl::CSpriteCache sprites;
  resources_impl::CCursorCache cursors;
};

namespace {
// Kept outside Caches so the flag outlasts them and its address stays readable after they are
// freed. Being shared, it allows one DemoEngine at a time.
bool g_caches_alive = false;
}  // namespace

DemoEngine::DemoEngine(const CursorSystemDesc& cursor) {
  g_caches_alive = true;
  _caches = std::make_unique<Caches>(&g_caches_alive);
  resources::xml.Set(_caches->xml_ptr);
  resources::render_states.Set(_caches->render_states_ptr);
  resources::textures.Set(_caches->textures_ptr);
  resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&_caches->sprites, &g_caches_alive));
  resources::cursors.Set(core::singleton_ptr<ICursorCache>(&_caches->cursors, &g_caches_alive));

  // As the game starts: the Magic system empty, since the game loads its particles later.
  _magic = engine_impl::CreateMagicSystem(MagicDesc());
  if (!_magic.IsEmpty()) engine::magic.Set(_magic->GetMagic());
  _particles = engine_impl::CreateParticlesSystem(ParticlesDesc());
  if (!_particles.IsEmpty()) engine::particles.Set(_particles->GetParticles());
  _cursor = engine_impl::CreateCursorSystem(cursor);
  if (!_cursor.IsEmpty()) {
    engine::cursor.Set(_cursor->GetCursor());
    engine::cursor_internal.Set(_cursor->GetCursorInternal());
  }
}

DemoEngine::~DemoEngine() {
  if (!_cursor.IsEmpty()) {
    engine::cursor_internal.Reset();
    engine::cursor.Reset();
    _cursor->Destroy();
  }
  if (!_particles.IsEmpty()) {
    engine::particles.Reset();
    _particles->Destroy();
  }
  if (!_magic.IsEmpty()) {
    engine::magic.Reset();
    _magic->Destroy();
  }
  resources::cursors.Reset();
  resources::sprites.Reset();
  resources::textures.Reset();
  resources::render_states.Reset();
  resources::xml.Reset();
  _caches.reset();
  // Lowered last, so the caches' pointers to each other still read as alive while they are
  // destroyed.
  g_caches_alive = false;
}

// Without a live Magic system the count is 0 and LoadStep answers true at once. Zero steps count
// as one, which keeps LoadStep's division valid.
unsigned DemoEngine::OpenParticles(unsigned steps) {
  _files = engine::magic.IsAlive() ? engine::magic->OpenScript(kParticles) : 0;
  _steps = std::max(1u, steps);
  _step = 0;
  return _files;
}

// The number passed on is a running total, not the size of a slice: 10 files in 4 steps give 3, 5,
// 8 and 10. Calls after the last step load nothing and answer true.
bool DemoEngine::LoadStep() {
  if (!engine::magic.IsAlive() || _step >= _steps) return true;
  ++_step;
  // Rounded up, so the last step reaches every file.
  engine::magic->LoadFiles((_files * _step + _steps - 1) / _steps);
  return _step == _steps;
}

}  // namespace zant::demo
