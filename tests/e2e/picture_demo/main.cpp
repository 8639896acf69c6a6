// The layered picture demo: two pictures read from XML in a 1024×768 window. Picture A
// fades its half-transparent layers through render targets, so its overlapping squares
// and its blinking group fade as one picture each; picture B, above it, shows the same
// squares faded one by one. The game's particles come from resources.pak, the demo's own
// scripts, font and art from PictureDemo/ beside the program.
//   picture_demo [--frames N] [--hold] [--screenshot FILE.png]
// Without --frames it runs in real time until the window is closed or Escape is pressed.
// --frames N runs N fixed 1/60 s steps; --screenshot saves the last of them; --hold then
// keeps showing that frame. After the frames it prints what the frame must show:
//   probe X Y R G B TOLERANCE what            a pixel's colour, as drawing the items directly gives it
//   brighter LEFT TOP RIGHT BOTTOM R G B what  mean brighter than R G B on every channel
// and "holding" when it holds.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "Engine.h"
#include "EngineRun.h"
#include "FrameDemo.h"
#include "PictureScene.h"
#include "kernel/IGraphics.h"
#include "kernel/IInputInternal.h"
#include "kernel/IKeyboard.h"
#include "kernel/ILog.h"
#include "kernel/IWindow.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"

namespace {

using namespace zant;

using Options = demo::FrameDemoOptions;

EngineDesc DemoDesc() {
  EngineDesc desc;
  desc.title = "Quillomar picture demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/PictureDemo";
  desc.pak.use_pak = true;
  desc.pak.pak_name = "resources.pak";
  desc.pak.folder_mode = 0;  // resources.pak and PictureDemo/ lie beside the program
  desc.graphics.mode = 4;    // 1024×768
  desc.window.windowed = true;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  ResourcesDesc& resources = desc.resources;
  resources.textures.script = "PictureDemo/graphics.xml";
  resources.sprites.script = "PictureDemo/graphics.xml";
  resources.fonts.script = "PictureDemo/fonts.xml";
  resources.locales.script = "PictureDemo/locales.xml";
  // The game's own emitters.
  desc.magic.script = "Settings/particles.xml";
  desc.loop.fps = 60.0f;
  desc.loop.show_debug_info = false;
  return desc;
}

// One frame: input, the pictures' update (never inside the scene: a layer fading through
// its target draws it there), then the drawing.
void RunFrame(demo::PictureScene& scene, float dt) {
  kernel::input_internal->BeginFrame();
  if (dt > 0.0f) scene.Update(dt);
  IGraphics& graphics = *kernel::graphics.Get();
  graphics.BeginScene(nullptr);
  graphics.Clear(0xFF000000, 1);
  scene.Render();
  graphics.EndScene();
  kernel::input_internal->EndFrame();
}

bool EscapePressed() { return kernel::keyboard.IsAlive() && kernel::keyboard->IsKeyPressed(keys::kEscape); }

void PrintChecks(const demo::PictureScene& scene) {
  const auto rgb = [](uint32_t c) {
    return std::to_string(c >> 16 & 0xFF) + " " + std::to_string(c >> 8 & 0xFF) + " " + std::to_string(c & 0xFF);
  };
  for (const demo::PicturePixel& p : scene.Pixels())
    std::printf("probe %d %d %s %d %s\n", p.x, p.y, rgb(p.rgb).c_str(), p.tolerance, p.what.c_str());
  const demo::PictureBrighter emitter = scene.Emitter();
  std::printf("brighter %d %d %d %d %s %s\n", static_cast<int>(emitter.area.left), static_cast<int>(emitter.area.top),
              static_cast<int>(emitter.area.right), static_cast<int>(emitter.area.bottom), rgb(emitter.rgb).c_str(),
              emitter.what.c_str());
  std::fflush(stdout);
}

int Run(const Options& options) {
  demo::PictureScene scene;
  std::string why;
  if (!scene.Build(why)) {
    kernel::log->Error("Picture demo: %s.", why.c_str());
    return 1;
  }
  bool shot_ok = true;
  using clock = std::chrono::steady_clock;
  clock::time_point before = clock::now();
  const auto step = [&scene, &options, &before] {
    // Fixed steps make the frames repeatable; in real time a stall counts as one step.
    const clock::time_point now = clock::now();
    const float elapsed = std::chrono::duration<float>(now - before).count();
    before = now;
    RunFrame(scene, options.frames != 0 || elapsed > 0.2f ? demo::PictureScene::kStep : elapsed);
    return EscapePressed();
  };
  if (!demo::RunFrames(options, step, shot_ok, options.frames != 0 ? 1 : 16)) return 0;
  if (!shot_ok) kernel::log->Error("Picture demo: cannot save %s.", options.screenshot.c_str());
  PrintChecks(scene);
  if (options.hold) {
    demo::HoldFrames([&scene] {
      RunFrame(scene, 0.0f);
      return EscapePressed();
    });
  }
  return shot_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!demo::ReadFrameDemoOptionsOnly(argc, argv, options)) {
    std::cerr << "usage: picture_demo [--frames N] [--hold] [--screenshot FILE.png]\n";
    return 2;
  }
  return tools::RunOnEngine(DemoDesc(), "picture_demo", [&options] { return Run(options); });
}
