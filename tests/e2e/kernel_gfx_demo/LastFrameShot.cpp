#include "LastFrameShot.h"

#include <utility>

#include "FrameDemo.h"
#include "core/picture.h"
#include "kernel/IWindow.h"
#include "kernel/kernel.h"
#include "platform/window/IPlatformWindow.h"

namespace zant::demo {

LastFrameShot::LastFrameShot(IRunnable& inner, std::function<bool()> is_last, std::string path)
    : PassThroughRunnable(inner), _is_last(std::move(is_last)), _path(std::move(path)) {}

bool LastFrameShot::Update(float dt) {
  const bool running = inner().Update(dt);
  // The loop leaves out a frame whose picture stands still, and with it its present: the
  // last frame of a still scene would never be saved.
  if (running && !_armed && !_path.empty() && _is_last()) core::picture::Changed();
  return running;
}

void LastFrameShot::Render() {
  if (!_armed && !_path.empty() && _is_last() && kernel::window.IsAlive()) {
    auto* window = static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle());
    if (window != nullptr) {
      ShootNextPresent(*window, _path, _saved);
      _armed = true;
    }
  }
  inner().Render();
}

}  // namespace zant::demo
