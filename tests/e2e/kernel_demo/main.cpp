// The whole kernel on a real desktop: a backdrop and a picture with alpha from
// resources.pak, a tone played once at start, and (with --echo-input) every input event
// printed as it arrives. Ends on Esc, a close, or after --frames N.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "EngineDesc.h"
#include "InputEcho.h"
#include "KernelDemoOptions.h"
#include "core/crush_exception.h"
#include "kernel/Kernel.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"

namespace {

using namespace zant;

// The e2e script probes these: keep them in step with it and with the overlay the
// build makes (left half opaque, right half alpha 0).
constexpr uint32_t kBackdrop = 0xFF2060A0;
constexpr float kOverlayX = 400.0f;
constexpr float kOverlayY = 300.0f;

EngineDesc DemoDesc() {
  EngineDesc desc;
  desc.title = "Quillomar kernel demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/KernelDemo";
  desc.pak.use_pak = true;
  desc.pak.pak_name = "resources.pak";
  desc.pak.folder_mode = 0;  // the demo's own resources.pak lies beside it
  desc.graphics.mode = 4;
  desc.window.windowed = false;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  return desc;
}

SpriteQuad Quad(float x, float y, float width, float height, uint32_t colour, const texture_ptr& texture, float u1,
                float v1) {
  SpriteQuad quad;
  quad.vertices[0] = {x, y, 0.0f, colour, 0.0f, 0.0f};
  quad.vertices[1] = {x + width, y, 0.0f, colour, u1, 0.0f};
  quad.vertices[2] = {x + width, y + height, 0.0f, colour, u1, v1};
  quad.vertices[3] = {x, y + height, 0.0f, colour, 0.0f, v1};
  quad.texture = texture;
  return quad;
}

void DrawFrame(IGraphics& graphics, const texture_ptr& overlay) {
  graphics.BeginScene(nullptr);
  // Black first, as the frame loop will: with a letterbox only the clear reaches the bars.
  graphics.Clear(0xFF000000, 1);
  graphics.DrawQuad(Quad(0, 0, 1024, 768, kBackdrop, nullptr, 1.0f, 1.0f));
  // Loaded images are padded to powers of two: draw only the image's part.
  const float width = float(overlay->GetImageWidth());
  const float height = float(overlay->GetImageHeight());
  graphics.DrawQuad(Quad(kOverlayX, kOverlayY, width, height, 0xFFFFFFFF, overlay, width / float(overlay->GetWidth()),
                         height / float(overlay->GetHeight())));
  graphics.EndScene();
}

int RunFrames(const demo::KernelDemoOptions& options) {
  const texture_ptr overlay = kernel::graphics->LoadTexture("Demo/overlay.png", 0, 0, "Demo/overlay.png");
  if (!overlay) {
    kernel::log->Error("Kernel demo: cannot load Demo/overlay.png.");
    return 1;
  }
  // An inert sound on failure: the audio part has logged why.
  const sound_ptr tone = kernel::audio->LoadSound("Demo/tone.wav");
  tone->Play(kAudioOwnVolume, kAudioOwnPan, kAudioOwnSpeed, true);

  for (unsigned frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
    pump_result pumped;
    while ((pumped = kernel::window_internal->PumpOne()) == pump_result::dispatched) {}
    if (pumped == pump_result::quit) break;
    kernel::input_internal->BeginFrame();
    if (options.echo_input) {
      for (const std::string& line : demo::EchoFrameInput(*kernel::keyboard.Get(), *kernel::mouse.Get()))
        std::printf("%s\n", line.c_str());
      std::fflush(stdout);  // the script reads the lines while the demo runs
    }
    const bool escape = kernel::keyboard->IsKeyPressed(keys::kEscape);
    DrawFrame(*kernel::graphics.Get(), overlay);
    kernel::input_internal->EndFrame();
    if (escape) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  demo::KernelDemoOptions options;
  std::string error;
  if (!demo::ParseKernelDemoOptions(argc, argv, options, error)) {
    std::cerr << "kernel_demo: " << error << "\nusage: kernel_demo [--frames N] [--echo-input]\n";
    return 2;
  }
  int status = 1;
  try {
    CreateKernel(DemoDesc());
    status = RunFrames(options);
  } catch (const core::crush_exception&) {
    status = 1;  // the failure handler has logged it and shown its box
  }
  DestroyKernel();
  return status;
}
