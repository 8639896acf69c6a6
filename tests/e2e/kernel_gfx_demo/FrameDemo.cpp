/*
 * Parses the shared options and drives a demo's frames: each turn pumps the window's messages,
 * calls the demo's own frame function and sleeps. On the last counted frame a present hook is set
 * beforehand, so the picture is taken during that frame's own present. Parsing can run before the
 * kernel exists, but pumping and running frames need its window.
 */
#include "FrameDemo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "CallerPath.h"
#include "Screenshot.h"
#include "kernel/IInputInternal.h"
#include "kernel/IKeyboard.h"
#include "kernel/IWindowInternal.h"
#include "kernel/Keys.h"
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
    // The end pointer catches trailing text such as 12x; an empty value parses as 0 and fails the
    // range check, which allows 1 to 1000000.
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
    // Absolute now: the kernel will make the program's folder current.
    options.screenshot = tools::FromCallerFolder(argv[++i]);
    return OptionRead::taken;
  }
  return OptionRead::other;
}

bool ReadFrameDemoOptionsOnly(int argc, char** argv, FrameDemoOptions& options) {
  for (int i = 1; i < argc; ++i)
    if (ReadFrameDemoOption(argc, argv, i, options) != OptionRead::taken) return false;
  return true;
}

bool PumpMessages() {
  pump_result pumped;
  while ((pumped = kernel::window_internal->PumpOne()) == pump_result::dispatched) {}
  return pumped != pump_result::quit;
}

bool EscapeInFrame() {
  if (!kernel::input_internal.IsAlive() || !kernel::keyboard.IsAlive()) return false;
  // The key is read between BeginFrame and EndFrame and kept in a local, so the frame is closed
  // before returning.
  kernel::input_internal->BeginFrame();
  const bool escape = kernel::keyboard->IsKeyPressed(keys::kEscape);
  kernel::input_internal->EndFrame();
  return escape;
}

void ShootNextPresent(platform::IPlatformWindow& window, const std::string& path, bool& saved) {
  // The hook holds references, so path and saved must outlive it. If nothing is presented, saved
  // keeps its earlier value.
  window.SetPresentHook([&path, &saved](platform::IGraphicsDevice& device) {
    platform::PixelImage image;
    saved = device.ReadBackBuffer(image) && WritePng(path, image);
  });
}

bool RunFrames(const FrameDemoOptions& options, const DemoFrame& frame, bool& shot_ok, int pause_ms) {
  auto* window = static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle());
  for (unsigned n = 1;; ++n) {
    if (!PumpMessages()) return false;
    // With a count of 3 this is true when n is 3; with 0 it stays false and the loop runs until a
    // close or Escape.
    const bool last = options.frames != 0 && n == options.frames;
    if (last && !options.screenshot.empty() && window) ShootNextPresent(*window, options.screenshot, shot_ok);
    const bool end = frame();
    // Taken off before any return, because the hook refers to the caller's options and shot_ok.
    if (window) window->SetPresentHook(nullptr);
    // Tested before the count, so Escape on the last frame still returns false.
    if (end) return false;
    if (last) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
  }
}

void HoldFrames(const DemoFrame& frame) {
  std::printf("holding\n");
  // Output to a pipe is normally buffered in blocks, so without the flush a waiting reader would
  // not see the word while frames run.
  std::fflush(stdout);
  while (PumpMessages() && !frame()) std::this_thread::sleep_for(std::chrono::milliseconds(16));
}

}  // namespace zant::demo
