// The kernel's graphics on a real window: the test pattern, drawn every frame through
// kernel::graphics from textures in resources.pak, until the window is closed, Escape is
// pressed or --frames N have been shown. Alt+Enter switches between windowed and full screen.
// With --bridge, a lit pyramid drawn through the 3D device bridge joins the pattern.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "BridgePyramid.h"
#include "CallerPath.h"
#include "EngineDesc.h"
#include "GfxDemoOptions.h"
#include "GfxPattern.h"
#include "Screenshot.h"
#include "core/crush_exception.h"
#include "kernel/IGraphics3d.h"
#include "kernel/Kernel.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"

namespace {

using namespace zant;

EngineDesc DemoDesc(const demo::GfxDemoOptions& options) {
  EngineDesc desc;
  desc.title = "Quillomar graphics demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/GfxDemo";
  desc.pak.use_pak = true;
  desc.pak.pak_name = "resources.pak";
  desc.pak.folder_mode = 0;  // resources.pak lies beside the program
  desc.graphics.mode = 4;
  desc.window.windowed = !options.fullscreen;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  desc.window.icon = 107;
  return desc;
}

// Runs frames until a quit or the frame count; answers the exit status.
int RunFrames(const demo::GfxDemoOptions& options) {
  demo::PatternResources resources;
  std::string missing;
  if (!demo::LoadPatternResources(*kernel::graphics.Get(), resources, &missing)) {
    kernel::log->Error("Graphics demo: cannot load %s.", missing.empty() ? "a render target" : missing.c_str());
    return 1;
  }
  std::unique_ptr<demo::CBridgePyramid> pyramid;
  if (options.bridge) {
    irr::IrrlichtDevice* device = kernel::graphics3d.IsAlive() ? kernel::graphics3d->GetDevice() : nullptr;
    pyramid = std::make_unique<demo::CBridgePyramid>(device, demo::kPyramidX, demo::kPyramidY, demo::kPyramidSize);
    if (!pyramid->IsValid()) {
      kernel::log->Error("Graphics demo: the 3D device bridge cannot draw its pyramid.");
      return 1;
    }
    RenderState gouraud;
    gouraud.extended = true;
    gouraud.shade_mode = 2;
    resources.gradient_state = kernel::graphics->RegisterRenderState(gouraud);
  }
  auto* window = static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle());
  bool shot_ok = true;
  for (unsigned frame = 1;; ++frame) {
    pump_result pumped;
    while ((pumped = kernel::window_internal->PumpOne()) == pump_result::dispatched) {}
    if (pumped == pump_result::quit) break;
    kernel::input_internal->BeginFrame();
    const bool escape = kernel::keyboard->IsKeyPressed(keys::kEscape);
    kernel::input_internal->EndFrame();
    if (escape) break;
    const bool last = options.frames != 0 && frame == options.frames;
    if (last && !options.screenshot.empty() && window) {
      window->SetPresentHook([&](platform::IGraphicsDevice& device) {
        platform::PixelImage image;
        shot_ok = device.ReadBackBuffer(image) && demo::WritePng(options.screenshot, image);
      });
    }
    IGraphics& graphics = *kernel::graphics.Get();
    demo::DrawPatternFrame(graphics, resources, [&] {
      if (pyramid) pyramid->Draw(graphics);
    });
    if (last) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  if (window) window->SetPresentHook(nullptr);
  if (!shot_ok) kernel::log->Error("Graphics demo: cannot save %s.", options.screenshot.c_str());
  return shot_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  demo::GfxDemoOptions options;
  std::string error;
  if (!demo::ParseGfxDemoOptions(argc, argv, options, error)) {
    std::cerr
        << "kernel_gfx_demo: " << error
        << "\nusage: kernel_gfx_demo [--frames N] [--screenshot FILE.png] [--fullscreen] [--print-probes] [--bridge]\n";
    return 2;
  }
  options.screenshot = zant::tools::FromCallerFolder(options.screenshot);
  if (options.print_probes) {
    for (const demo::PatternProbe& probe : demo::PatternProbes())
      std::printf("%d %d %d %d %d %d %s\n", probe.x, probe.y, probe.r, probe.g, probe.b, probe.tolerance, probe.what);
    if (options.bridge) {
      for (const demo::PatternProbe& probe :
           demo::CBridgePyramid::Probes(demo::kPyramidX, demo::kPyramidY, demo::kPyramidSize))
        std::printf("%d %d %d %d %d %d %s\n", probe.x, probe.y, probe.r, probe.g, probe.b, probe.tolerance, probe.what);
    }
    return 0;
  }

  int status = 1;
  // The bridge's factory goes in before the kernel, which makes the graphics device.
  if (options.bridge) UseGraphics3dBridge(true);
  try {
    CreateKernel(DemoDesc(options));
    status = RunFrames(options);
  } catch (const core::crush_exception&) {
    status = 1;  // the failure handler has logged it and shown its box
  }
  DestroyKernel();
  return status;
}
