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
#include "FrameDemo.h"
#include "GuiDemoScene.h"
#include "core/crush_exception.h"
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

// Saves the presented picture of the scene's last frame.
class ScreenshotRunner final : public IRunnable {
public:
  ScreenshotRunner(demo::GuiDemoScene& scene, std::string path) : _scene(scene), _path(std::move(path)) {}
  void ProcessInput(float dt) override { _scene.ProcessInput(dt); }
  bool Update(float dt) override { return _scene.Update(dt); }
  void Render() override {
    if (_scene.IsLastFrame() && !_path.empty() && !_armed && kernel::window.IsAlive()) {
      auto* window = static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle());
      if (window != nullptr) {
        demo::ShootNextPresent(*window, _path, _saved);
        _armed = true;
      }
    }
    _scene.Render();
  }
  void Start() override { _scene.Start(); }
  void Stop() override { _scene.Stop(); }
  bool OnActivate() override { return _scene.OnActivate(); }
  bool OnDeactivate() override { return _scene.OnDeactivate(); }
  bool OnClose() override { return _scene.OnClose(); }
  bool OnDeviceRestored() override { return _scene.OnDeviceRestored(); }
  bool Failed() const { return _armed && !_saved; }

private:
  demo::GuiDemoScene& _scene;
  std::string _path;
  bool _armed = false;
  bool _saved = false;
};

void LogGuiDemoFailure(const char* what) {
  log::Error("gui_demo: %s", what);
  std::cerr << "gui_demo: " << what << "\n";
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
  // A screenshot path stays where the caller meant it.
  if (!options.frames.screenshot.empty())
    options.frames.screenshot = std::filesystem::absolute(options.frames.screenshot, error).string();
  if (chdir(data.c_str()) != 0) {
    std::cerr << "gui_demo: cannot enter " << data << "\n";
    return 2;
  }
  setenv("ZANT_NO_MESSAGE_BOX", "1", 0);
  int status = 0;
  try {
    InitEngine(GuiDemoDesc());
    auto scene = std::make_shared<demo::GuiDemoScene>(options.layout, options.dialog, options.echo,
                                                      options.frames.frames, options.frames.hold, std::cout);
    if (!scene->Load()) {
      LogGuiDemoFailure("the layout could not be loaded");
      status = 1;
    } else {
      scene->OpenNow();
      ScreenshotRunner runner(*scene, options.frames.screenshot);
      const int result = engine::loop->Run(&runner);
      status = result == 3 || runner.Failed() ? 1 : 0;
    }
  } catch (const core::crush_exception& e) {
    LogGuiDemoFailure(e.what());
    status = 1;
  } catch (const std::exception& e) {
    LogGuiDemoFailure(e.what());
    status = 1;
  } catch (...) {
    LogGuiDemoFailure("unknown exception");
    status = 1;
  }
  try {
    ShutdownEngine();
  } catch (...) {
    ShutdownEngine();
    status = 1;
  }
  return status;
}
