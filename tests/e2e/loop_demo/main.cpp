// The frame loop on a real desktop: the engine's kernel in a real window, and the loop
// driving a runnable that clears the screen to one colour for N frames.
//   loop_demo --frames N [--fps F] [--colour RRGGBB]
//   loop_demo --widgets [--fps F]
// Prints "ready" once the first frame is on the screen and "frames=N real_fps=F" at
// the end; exits 0 when the run ended normally. With --widgets the screen is two
// widget halves (WidgetScene.h) and Escape ends the run.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "EngineDesc.h"
#include "LoopDemoOptions.h"
#include "PlainApp.h"
#include "WidgetScene.h"
#include "core/crush_exception.h"
#include "kernel/Kernel.h"
#include "kernel/kernel.h"
#include "systems/ILoop.h"
#include "systems/engine.h"
#include "systems/loop/impl/CLoopSystem.h"

namespace {

using namespace zant;

EngineDesc DemoDesc() {
  EngineDesc desc;
  desc.title = "Quillomar loop demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/LoopDemo";
  desc.graphics.mode = 4;
  desc.window.windowed = false;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  return desc;
}

int RunDemo(const demo::LoopDemoOptions& options) {
  LoopDesc loop_desc;
  loop_desc.fps = options.fps;
  core::singleton_ptr<engine_impl::ILoopProvider> provider = engine_impl::CreateLoopSystem(loop_desc);
  engine::loop.Set(provider->GetLoop());
  int result = 0;
  if (options.widgets) {
    const std::shared_ptr<demo::WidgetScene> scene = demo::WidgetScene::Create(
        static_cast<float>(kernel::graphics->GetWidth()), static_cast<float>(kernel::graphics->GetHeight()), std::cout);
    result = engine::loop->Run(scene.get());
    std::printf("frames=%u real_fps=%.1f\n", engine::loop->GetFrameNumber(), engine::loop->GetRealFps());
  } else {
    demo::PlainApp app(options.frames, options.colour, std::cout);
    result = engine::loop->Run(&app);
    std::printf("frames=%u real_fps=%.1f\n", app.Presented(), engine::loop->GetRealFps());
  }
  std::fflush(stdout);
  engine::loop.Reset();
  provider->Destroy();
  // 1: the runnable asked to stop; 2: the window was closed.
  return result == 1 || result == 2 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  demo::LoopDemoOptions options;
  std::string error;
  if (!demo::ParseLoopDemoOptions(argc, argv, options, error)) {
    std::cerr << "loop_demo: " << error
              << "\nusage: loop_demo --frames N [--fps F] [--colour RRGGBB]\n       loop_demo --widgets [--fps F]\n";
    return 2;
  }
  int status = 1;
  try {
    CreateKernel(DemoDesc());
    status = RunDemo(options);
  } catch (const core::crush_exception&) {
    status = 1;  // the failure handler has logged it and shown its box
  }
  DestroyKernel();
  return status;
}
