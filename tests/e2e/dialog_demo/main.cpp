// The dialog demo: an extended dialog over a background in an 800×600 window, opening and
// closing with its reversible transition, a hint on swatch A, and a click on swatch B that
// sets a result and closes it. Frames are fixed steps of 1/60 s.
//   dialog_demo [--hold-at-frame N] [--frames N] [--screenshot FILE.png] [--data DIR]
// Keys: o opens, c closes, space releases a hold, Escape ends it with status 0. With
// --hold-at-frame N, from the N-th frame after an o or c the frames go on with a frame time
// of 0, so the picture stands still until space (a transition turned round while held gets
// no hold of its own). It prints the places a test needs at start (background, dialog,
// swatch A, swatch B, hint A), "ready" after the first frame, "held" when a hold begins,
// what the dialog does as it happens, and "key o", "key c", "key space" and "button down"
// in the frame it sees each press (a test holds a key until then). --data DIR reads the layout and pictures from
// DIR instead of dialog_demo_data beside the program.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>

#include "DemoScene.h"
#include "DialogDemoEngine.h"
#include "EngineDesc.h"
#include "FrameDemo.h"
#include "core/crush_exception.h"
#include "kernel/IGraphics.h"
#include "kernel/IInputInternal.h"
#include "kernel/IKeyboard.h"
#include "kernel/ILog.h"
#include "kernel/IMouse.h"
#include "kernel/IWindow.h"
#include "kernel/Kernel.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "platform/window/IPlatformWindow.h"

namespace {

using namespace zant;

constexpr float kDialogDemoStep = 1.0f / 60.0f;

struct DialogDemoOptions {
  demo::FrameDemoOptions frames;
  unsigned hold_at_frame = 0;
  std::string data;
};

bool ParseDialogDemo(int argc, char** argv, DialogDemoOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const demo::OptionRead read = demo::ReadFrameDemoOption(argc, argv, i, options.frames);
    if (read == demo::OptionRead::taken) continue;
    if (read == demo::OptionRead::bad) return false;
    const std::string word = argv[i];
    if (word == "--hold-at-frame" && i + 1 < argc) {
      char* end = nullptr;
      const unsigned long value = std::strtoul(argv[++i], &end, 10);
      if (*end != '\0' || value == 0 || value > 100000) return false;
      options.hold_at_frame = static_cast<unsigned>(value);
    } else if (word == "--data" && i + 1 < argc) {
      options.data = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

EngineDesc DialogDemoDesc() {
  EngineDesc desc;
  desc.title = "Quillomar dialog demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/DialogDemo";
  desc.pak.use_pak = false;
  desc.pak.folder_mode = 0;  // the program's folder becomes current
  desc.graphics.mode = 2;    // 800×600
  desc.window.windowed = true;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  return desc;
}

// The hold: armed by o or c while not held, it stops the clock once `at` frames have run.
struct DialogDemoHold {
  unsigned at = 0;
  bool armed = false;
  bool held = false;
  unsigned count = 0;

  void Arm() {
    if (held || at == 0) return;
    armed = true;
    count = 0;
  }
  void Release() {
    held = false;
    armed = false;
  }
  // True in the frame the hold begins.
  bool Begin() {
    if (!armed || held || count < at) return false;
    held = true;
    return true;
  }
  void FrameDone() {
    if (armed && !held) ++count;
  }
};

int RunDialogDemo(demo::DialogDemoEngine& parts, const DialogDemoOptions& options) {
  auto scene = std::make_shared<demo::DemoScene>();
  if (!scene->Load()) return 1;
  scene->OpenNow();
  scene->Start();
  scene->PrintPlaces();

  auto* window = static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle());
  DialogDemoHold hold;
  hold.at = options.hold_at_frame;
  bool shot_ok = true;
  for (unsigned frame = 1;; ++frame) {
    if (!demo::PumpMessages()) return 0;
    kernel::input_internal->BeginFrame();
    IKeyboard& keys = *kernel::keyboard.Get();
    if (keys.IsKeyPressed(keys::kEscape)) {
      kernel::input_internal->EndFrame();
      return shot_ok ? 0 : 1;
    }
    IMouse& mouse = *kernel::mouse.Get();
    if (keys.IsKeyPressed(keys::kSpace)) demo::Say("key space");
    if (keys.IsKeyPressed(keys::kO)) demo::Say("key o");
    if (keys.IsKeyPressed(keys::kC)) demo::Say("key c");
    if (mouse.IsButtonPressed(0)) demo::Say("button down");
    if (keys.IsKeyPressed(keys::kSpace)) hold.Release();
    if (keys.IsKeyPressed(keys::kO)) {
      hold.Arm();
      scene->Dialog().RequestOpen();
    }
    if (keys.IsKeyPressed(keys::kC)) {
      hold.Arm();
      scene->Dialog().RequestClose();
    }
    const bool hold_began = hold.Begin();
    const float dt = hold.held ? 0.0f : kDialogDemoStep;
    parts.loop().Tick(dt);
    scene->ProcessInput(dt);
    scene->Update(dt);

    const bool last = options.frames.frames != 0 && frame == options.frames.frames;
    if (last && !options.frames.screenshot.empty() && window)
      demo::ShootNextPresent(*window, options.frames.screenshot, shot_ok);
    IGraphics& graphics = *kernel::graphics.Get();
    graphics.BeginScene(nullptr);
    graphics.Clear(0xFF000000, 1);
    scene->Render();
    graphics.EndScene();
    if (window) window->SetPresentHook(nullptr);
    kernel::input_internal->EndFrame();

    if (frame == 1) demo::Say("ready");
    if (hold_began) demo::Say("held");
    hold.FrameDone();
    if (last) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  if (!shot_ok) kernel::log->Error("Dialog demo: cannot save %s.", options.frames.screenshot.c_str());
  return shot_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  DialogDemoOptions options;
  if (!ParseDialogDemo(argc, argv, options)) {
    std::cerr << "usage: dialog_demo [--hold-at-frame N] [--frames N] [--screenshot FILE.png] [--data DIR]\n";
    return 2;
  }
  std::error_code error;
  // Relative to where it was started, before the kernel changes the current folder.
  const std::filesystem::path data =
      options.data.empty() ? std::filesystem::path() : std::filesystem::absolute(options.data, error);
  int status = 1;
  try {
    CreateKernel(DialogDemoDesc());
    // Beside the program, which is current now.
    std::filesystem::current_path(data.empty() ? std::filesystem::path("dialog_demo_data") : data, error);
    if (error) {
      kernel::log->Error("Dialog demo: no data folder: %s.", error.message().c_str());
    } else {
      demo::DialogDemoEngine parts;
      status = RunDialogDemo(parts, options);
    }
  } catch (const core::crush_exception&) {
    status = 1;
  }
  DestroyKernel();
  return status;
}
