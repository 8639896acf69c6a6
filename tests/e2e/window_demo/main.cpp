// A window cleared to one colour until it is closed, Esc is pressed or --frames N have
// been shown: the smallest proof that a real window and OpenGL work on this machine.
#include <iostream>
#include <memory>
#include <string>

#include "DemoLoop.h"
#include "DemoOptions.h"
#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"

int main(int argc, char** argv) {
  using namespace zant;
  demo::DemoOptions options;
  std::string error;
  if (!demo::ParseDemoOptions(argc, argv, options, error)) {
    std::cerr << "window_demo: " << error << "\nusage: window_demo [--frames N]\n";
    return 2;
  }
  auto os = platform::CreateOs(platform::Backend::Real);
  platform::WindowDesc desc;
  desc.size = {1024, 768};
  desc.caption = "Quillomar window demo";
  std::unique_ptr<platform::IPlatformWindow> window =
      platform::CreatePlatformWindow(platform::Backend::Real, desc, &error);
  if (!window) {
    std::cerr << "window_demo: " << error << "\n";
    return 1;
  }
  std::unique_ptr<platform::IGraphicsDevice> device = window->CreateGraphicsDevice(&error);
  if (!device) {
    std::cerr << "window_demo: " << error << "\n";
    return 1;
  }
  // The window's own size (0×0 asks for the drawable), shown without waiting for vsync.
  platform::PresentParameters parameters;
  parameters.back_buffer_format = platform::kFormatX8R8G8B8;
  parameters.back_buffer_count = 1;
  parameters.swap_effect = platform::kSwapDiscard;
  parameters.presentation_interval = platform::kIntervalImmediate;
  const platform::DeviceResult created = device->CreateDevice(parameters, 0);
  if (created != platform::DeviceResult::Ok) {
    std::cerr << "window_demo: CreateDevice failed: " << platform::DeviceResultName(created) << "\n";
    return 1;
  }
  return demo::RunDemoLoop(*os, *window, *device, options, std::cout);
}
