// The part of the engine start-up the particles demo needs, over a running kernel and in
// the start-up's order: the XML, render-state, texture, sprite and cursor caches over the
// game's own scripts, then the Magic, particles and cursor systems. Each is published to
// its accessor; teardown empties the accessors first and destroys in reverse.
#pragma once

#include <memory>
#include <string>

#include "core/singleton_ptr.h"
#include "systems/CursorSystemDesc.h"

namespace zant {
class IXmlCache;
class IRenderStateCache;
class ITextureCache;
class ISpriteCache;
class ICursorCache;
}  // namespace zant

namespace zant::engine_impl {
class IMagicProvider;
class IParticlesProvider;
class ICursorProvider;
}  // namespace zant::engine_impl

namespace zant::demo {

class DemoEngine {
public:
  // The game's scripts.
  static constexpr const char* kGraphics = "Settings/graphics.xml";
  static constexpr const char* kCursors = "Settings/cursors.xml";
  static constexpr const char* kParticles = "Settings/particles.xml";

  explicit DemoEngine(const CursorSystemDesc& cursor);
  ~DemoEngine();
  DemoEngine(const DemoEngine&) = delete;
  DemoEngine& operator=(const DemoEngine&) = delete;

  // The particles script as the game reads it: opened, then its files over `steps` calls
  // of LoadStep. Answers the number of data files.
  unsigned OpenParticles(unsigned steps);
  // One slice of the files; true once every file is loaded.
  bool LoadStep();

private:
  struct Caches;

  std::unique_ptr<Caches> _caches;
  core::singleton_ptr<engine_impl::IMagicProvider> _magic;
  core::singleton_ptr<engine_impl::IParticlesProvider> _particles;
  core::singleton_ptr<engine_impl::ICursorProvider> _cursor;
  unsigned _files = 0;
  unsigned _steps = 1;
  unsigned _step = 0;
};

}  // namespace zant::demo
