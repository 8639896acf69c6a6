// The graphic objects demo: sprites, a frame animation and labels in a real window.
//   objects_demo [--frames N] [--hold] [--screenshot FILE.png] [--video FILE.ogv]
// The video defaults to objects_demo.ogv beside the program (the build makes it).
// --frames N runs N fixed 1/60 s frames and exits, so screenshots repeat; with --hold
// the last frame stays on screen until the window is closed. Escape ends any run. After
// the frames the probes the frame must show are printed, one a line:
//   probe X Y R G B TOLERANCE what   /   area LEFT TOP RIGHT BOTTOM R G B what
#include <cstdio>
#include <iostream>
#include <string>

#include "CallerPath.h"
#include "EngineDesc.h"
#include "EngineRun.h"
#include "FrameDemo.h"
#include "ObjectsScene.h"
#include "kernel/Kernel.h"
#include "kernel/kernel.h"

namespace {

using namespace zant;

struct Options : demo::FrameDemoOptions {
  std::string video;
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const demo::OptionRead read = demo::ReadFrameDemoOption(argc, argv, i, options);
    if (read == demo::OptionRead::taken) continue;
    if (read == demo::OptionRead::bad) return false;
    if (std::string(argv[i]) == "--video" && i + 1 < argc) {
      options.video = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

EngineDesc DemoDesc() {
  EngineDesc desc;
  desc.title = "Quillomar objects demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/ObjectsDemo";
  desc.graphics.mode = 4;
  desc.window.windowed = true;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  // The content's fonts, from resources.pak beside the program.
  desc.pak.use_pak = true;
  desc.pak.pak_name = "resources.pak";
  desc.pak.folder_mode = 0;
  desc.resources.fonts.script = "Settings/fonts.xml";
  return desc;
}

void DrawFrame(demo::ObjectsScene& scene) {
  IGraphics& graphics = *kernel::graphics.Get();
  graphics.BeginScene(nullptr);
  graphics.Clear(0xFF101010, 1);
  scene.Render(graphics);
  graphics.EndScene();
}

void PrintProbes(demo::ObjectsScene& scene) {
  for (const demo::ObjectsProbe& p : scene.Probes())
    std::printf("probe %d %d %u %u %u %d %s\n", p.x, p.y, p.rgb >> 16 & 0xFF, p.rgb >> 8 & 0xFF, p.rgb & 0xFF,
                p.tolerance, p.what.c_str());
  for (const demo::ObjectsArea& a : scene.Areas())
    std::printf("area %d %d %d %d %u %u %u %s\n", static_cast<int>(a.area.left), static_cast<int>(a.area.top),
                static_cast<int>(a.area.right), static_cast<int>(a.area.bottom), a.rgb >> 16 & 0xFF, a.rgb >> 8 & 0xFF,
                a.rgb & 0xFF, a.what.c_str());
  std::fflush(stdout);
}

int Run(const Options& options) {
  demo::ObjectsScene scene;
  std::string why;
  if (!scene.Build(*kernel::graphics.Get(), options.video, why)) {
    kernel::log->Error("Objects demo: %s.", why.c_str());
    return 1;
  }
  bool shot_ok = true;
  const auto step = [&scene] {
    if (demo::EscapeInFrame()) return true;
    scene.Update(demo::ObjectsScene::kStep);
    DrawFrame(scene);
    return false;
  };
  if (!demo::RunFrames(options, step, shot_ok)) return 0;
  if (!shot_ok) kernel::log->Error("Objects demo: cannot save %s.", options.screenshot.c_str());
  PrintProbes(scene);
  if (options.hold) {
    demo::HoldFrames([&scene] {
      if (demo::EscapeInFrame()) return true;
      DrawFrame(scene);
      return false;
    });
  }
  return shot_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::cerr << "usage: objects_demo [--frames N] [--hold] [--screenshot FILE.png] [--video FILE.ogv]\n";
    return 2;
  }
  if (options.video.empty()) {
    const std::string program = argv[0];
    const size_t slash = program.find_last_of('/');
    options.video = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + "objects_demo.ogv";
  }
  options.video = zant::tools::FromCallerFolder(options.video);
  // The whole engine, for its font cache.
  return tools::RunOnEngine(DemoDesc(), "objects_demo", [&options] { return Run(options); });
}
