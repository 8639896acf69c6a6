// A window cleared to one colour until it is closed, Esc is pressed or --frames N have
// been shown: the smallest proof that a real window and OpenGL work on this machine.
#include <iostream>
#include <memory>
#include <string>

#include "DemoLoop.h"
#include "DemoOptions.h"
#include "platform/Backends.h"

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
  return demo::RunDemoLoop(*os, *window, *device, options, std::cout);
}
