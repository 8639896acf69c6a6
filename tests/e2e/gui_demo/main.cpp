// The GUI controls demo: one dialog of a layout, made of the engine's controls, in an
// 800×600 window run by the engine's frame loop.
//   gui_demo [--data DIR] [--layout NAME] [--dialog NAME] [--echo-events] [--frames N] [--hold]
//            [--screenshot FILE]
// --data: the data folder, made current before the engine starts (default gui_demo_data
// beside the program); --layout: a layout file of it (Settings/Scenes/layout_controls.xml);
// --dialog: the element Dialogs/NAME under the layout's root (Controls). It prints the
// bounds of every control with an id and "ready" after the first presented frame, and,
// with --echo-events, one line per event its controls report. Escape or closing the
// window ends it with status 0; a fatal error ends it with 1.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "Engine.h"
#include "EngineRun.h"
#include "FrameDemo.h"
#include "GuiDemoScene.h"
#include "LastFrameShot.h"
#include "kernel/IWindow.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "platform/window/IPlatformWindow.h"
#include "systems/ILoop.h"
#include "systems/engine.h"

namespace {

using namespace zant;

struct GuiDemoOptions {
  demo::FrameDemoOptions frames;
  std::string data;
  std::string layout = "Settings/Scenes/layout_controls.xml";
  std::string dialog = "Controls";
  bool echo = false;
};

bool ParseGuiDemo(int argc, char** argv, GuiDemoOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const demo::OptionRead read = demo::ReadFrameDemoOption(argc, argv, i, options.frames);
    if (read == demo::OptionRead::taken) continue;
    if (read == demo::OptionRead::bad) return false;
    const std::string word = argv[i];
    if (word == "--echo-events") {
      options.echo = true;
    } else if ((word == "--data" || word == "--layout" || word == "--dialog") && i + 1 < argc) {
      std::string& value = word == "--data" ? options.data : word == "--layout" ? options.layout : options.dialog;
      value = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

EngineDesc GuiDemoDesc() {
  EngineDesc desc;
  desc.title = "Quillomar gui demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/GuiDemo";
  desc.pak.use_pak = false;
  desc.pak.folder_mode = 2;  // loose files, from the data folder made current
  desc.graphics.mode = 2;    // 800×600
  desc.window.windowed = true;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  ResourcesDesc& resources = desc.resources;
  resources.textures.script = "Settings/graphics.xml";
  resources.sprites.script = "Settings/graphics.xml";
  resources.sounds.script = "Settings/samples.xml";
  resources.fonts.script = "Settings/fonts.xml";
  resources.locales.script = "Settings/locales.xml";
  resources.gui.script = "Settings/controls.xml";
  desc.magic.script = "Settings/particles.xml";
  desc.loop.clear = true;
  desc.loop.fps = 60.0f;
  return desc;
}

}  // namespace

int main(int argc, char** argv) {
  GuiDemoOptions options;
  if (!ParseGuiDemo(argc, argv, options)) {
    std::cerr << "usage: gui_demo [--data DIR] [--layout NAME] [--dialog NAME] [--echo-events] [--frames N] "
                 "[--hold] [--screenshot FILE]\n";
    return 2;
  }
  std::error_code error;
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
  const std::string data = !options.data.empty() ? options.data : (program.parent_path() / "gui_demo_data").string();
  if (chdir(data.c_str()) != 0) {
    std::cerr << "gui_demo: cannot enter " << data << "\n";
    return 2;
  }
  setenv("ZANT_NO_MESSAGE_BOX", "1", 0);
  return tools::RunOnEngine(GuiDemoDesc(), "gui_demo", [&options] {
    auto scene = std::make_shared<demo::GuiDemoScene>(options.layout, options.dialog, options.echo,
                                                      options.frames.frames, options.frames.hold, std::cout);
    if (!scene->Load()) {
      log::Error("gui_demo: the layout could not be loaded");
      std::cerr << "gui_demo: the layout could not be loaded\n";
      return 1;
    }
    scene->OpenNow();
    demo::LastFrameShot runner(
        *scene, [&scene] { return scene->IsLastFrame(); }, options.frames.screenshot);
    const int result = engine::loop->Run(&runner);
    return result == 3 || runner.Failed() ? 1 : 0;
  });
}
