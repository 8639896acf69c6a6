#include "FrameDemo.h"

#include <cstdlib>

#include "Screenshot.h"
#include "kernel/IWindowInternal.h"
#include "kernel/kernel.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"

namespace zant::demo {

OptionRead ReadFrameDemoOption(int argc, char** argv, int& i, FrameDemoOptions& options) {
  const std::string arg = argv[i];
  const bool has_value = i + 1 < argc;
  if (arg == "--frames") {
    if (!has_value) return OptionRead::bad;
    char* end = nullptr;
    const long n = std::strtol(argv[++i], &end, 10);
    if (!end || *end != '\0' || n <= 0 || n > 1000000) return OptionRead::bad;
    options.frames = static_cast<unsigned>(n);
    return OptionRead::taken;
  }
  if (arg == "--hold") {
    options.hold = true;
    return OptionRead::taken;
  }
  if (arg == "--screenshot") {
    if (!has_value) return OptionRead::bad;
    options.screenshot = argv[++i];
    return OptionRead::taken;
  }
  return OptionRead::other;
}

bool PumpMessages() {
  pump_result pumped;
  while ((pumped = kernel::window_internal->PumpOne()) == pump_result::dispatched) {}
  return pumped != pump_result::quit;
}

void ShootNextPresent(platform::IPlatformWindow& window, const std::string& path, bool& saved) {
  window.SetPresentHook([&path, &saved](platform::IGraphicsDevice& device) {
    platform::PixelImage image;
    saved = device.ReadBackBuffer(image) && WritePng(path, image);
  });
}

}  // namespace zant::demo
