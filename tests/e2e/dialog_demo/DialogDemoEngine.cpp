/*
 * Builds four resource caches that feed one another, points the engine's accessors at them, then
 * adds the controls system and the loop. The caches sit in one block, so their declaration order
 * fixes both construction and destruction. On the way down each accessor is emptied before the
 * object behind it goes away.
 */
#include "DialogDemoEngine.h"

#include "SwatchControl.h"
#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "systems/IControls.h"
#include "systems/controls/IControlsProvider.h"
#include "systems/controls/impl/CControlsSystem.h"
#include "systems/engine.h"

namespace zant::demo {

// The caches live as long as the demo; one alive flag serves them all.
struct DialogDemoEngine::Caches {
  explicit Caches(const bool* alive_flag)
      : xml(false),
        xml_ptr(&xml, alive_flag),
        render_states(xml_ptr, nullptr),
        render_states_ptr(&render_states, alive_flag),
        textures(DialogDemoEngine::kGraphics, false, xml_ptr),
        textures_ptr(&textures, alive_flag),
        sprites(DialogDemoEngine::kGraphics, false, 60.0f, xml_ptr, render_states_ptr, textures_ptr) {}

  // Members are built in this order, whatever the initialiser list says. Each cache takes pointers
  // declared above it, so moving one up would hand it a pointer not yet built.
  resources_impl::CXmlCache xml;
  core::singleton_ptr<IXmlCache> xml_ptr;
  resources_impl::CRenderStateCache render_states;
  core::singleton_ptr<IRenderStateCache> render_states_ptr;
  resources_impl::CTextureCache textures;
  core::singleton_ptr<ITextureCache> textures_ptr;
  resources_impl::CSpriteCache sprites;
};

namespace {
bool g_dialog_demo_caches_alive = false;
}  // namespace

DialogDemoEngine::DialogDemoEngine() {
  // Raised first, because the pointers made inside Caches are given this flag's address.
  g_dialog_demo_caches_alive = true;
  _caches = std::make_unique<Caches>(&g_dialog_demo_caches_alive);
  resources::xml.Set(_caches->xml_ptr);
  resources::render_states.Set(_caches->render_states_ptr);
  resources::textures.Set(_caches->textures_ptr);
  resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&_caches->sprites, &g_dialog_demo_caches_alive));

  _controls = engine_impl::CreateControlsSystem();
  if (!_controls.IsEmpty()) engine::controls.Set(_controls->GetControls());
  // Register does nothing while engine::controls is empty, so it has to follow the Set above.
  CSwatchControl::Register();
  engine::loop.Set(core::singleton_ptr<ILoop>(&_loop, &_loop_alive));
}

DialogDemoEngine::~DialogDemoEngine() {
  engine::loop.Reset();
  if (!_controls.IsEmpty()) {
    engine::controls.Reset();
    _controls->Destroy();
  }
  resources::sprites.Reset();
  resources::textures.Reset();
  resources::render_states.Reset();
  resources::xml.Reset();
  // The flag is still true while the caches' destructors run, and drops only afterwards.
  _caches.reset();
  g_dialog_demo_caches_alive = false;
}

}  // namespace zant::demo
