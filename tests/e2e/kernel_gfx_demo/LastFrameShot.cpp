#include "LastFrameShot.h"

#include <utility>

#include "FrameDemo.h"
#include "kernel/IWindow.h"
#include "kernel/kernel.h"
#include "platform/window/IPlatformWindow.h"

namespace zant::demo {

LastFrameShot::LastFrameShot(IRunnable& inner, std::function<bool()> is_last, std::string path)
    : PassThroughRunnable(inner), _is_last(std::move(is_last)), _path(std::move(path)) {}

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
