// The engine parts the dialog demo needs over a running kernel, made by hand in the
// start-up's order: the XML, render-state, texture and sprite caches over the demo's
// graphics script, the controls registry (with SWATCH registered), and the demo's loop.
// Each is published to its accessor; teardown empties the accessors and destroys in
// reverse.
#pragma once

#include <memory>

#include "DemoLoop.h"
#include "core/singleton_ptr.h"

namespace zant::engine_impl {
class IControlsProvider;
}

namespace zant::demo {

class DialogDemoEngine {
public:
  // Relative to the data folder, which is current.
  static constexpr const char* kGraphics = "graphics.xml";

  DialogDemoEngine();
  ~DialogDemoEngine();
  DialogDemoEngine(const DialogDemoEngine&) = delete;
  DialogDemoEngine& operator=(const DialogDemoEngine&) = delete;

  DemoLoop& loop() { return _loop; }

private:
  struct Caches;

  std::unique_ptr<Caches> _caches;
  core::singleton_ptr<engine_impl::IControlsProvider> _controls;
  DemoLoop _loop;
  bool _loop_alive = true;
};

}  // namespace zant::demo
