// The particles and cursor demo: smoke, sparks and a trail over a backdrop, a grey panel
// drawn after them, and the drawn cursor (an arrow sprite with a trail following it), in
// an 800×600 window over the game's own content in resources.pak.
//   particles_demo [--frames N] [--hold] [--screenshot FILE.png]
// Without --frames it runs until the window is closed or Escape is pressed. --frames N runs N fixed 1/60 s
// frames and exits, so screenshots repeat; with --hold the scene then stands still while
// the cursor goes on following the pointer, until the window is closed or Escape is pressed. After the frames
// it prints what the frame must show, one a line:
//   backdrop R G B
//   probe X Y R G B TOLERANCE what              a pixel's colour
//   brighter LEFT TOP RIGHT BOTTOM what         mean brighter than the backdrop on every channel
//   between LEFT TOP RIGHT BOTTOM R G B what    mean between the backdrop and R G B on every channel
//   cursor DX DY R G B TOLERANCE                the cursor's colour at the pointer + (DX, DY)
//   spot X Y                                    a place to put the pointer
// While holding, "pointer X Y" or "pointer outside" tells where the engine sees the pointer
// whenever that changes.
#include <cstdio>
#include <iostream>
#include <string>

#include "Engine.h"
#include "EngineRun.h"
#include "FrameDemo.h"
#include "ParticleSlices.h"
#include "ParticlesScene.h"
#include "ProgramDesc.h"
#include "kernel/IInputInternal.h"
#include "kernel/IMouse.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "resources/ICursorCache.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "systems/ICursor.h"
#include "systems/ICursorInternal.h"
#include "systems/engine.h"

namespace {

using namespace zant;

// The game spreads its particle loading over this many frames.
constexpr unsigned kLoadSteps = 8;
// The default cursor has no emitter (the cursor system is made before the particles are
// loaded); once they are, the demo takes the arrow that trails them.
constexpr char kShownCursor[] = "trail";

using Options = demo::FrameDemoOptions;

EngineDesc DemoDesc() {
  EngineDesc desc;
  desc.title = "Quillomar particles demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/ParticlesDemo";
  desc.pak.use_pak = true;
  desc.pak.pak_name = "resources.pak";
  desc.pak.folder_mode = 0;  // resources.pak lies beside the program
  desc.graphics.mode = 2;    // 800×600
  desc.window.windowed = true;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  // The game's scripts, as the program entry names them; the Magic system starts empty,
  // since the game loads its particles later.
  tools::FillScriptNames(desc);
  desc.loop.fps = 240.0f;
  desc.loop.show_debug_info = false;
  desc.cursor.default_cursor = "default";
  desc.cursor.custom_cursor = true;
  return desc;
}

// One frame in the frame loop's order: input, the scene (unless it stands still), the
// cursor after it, then the drawing with the cursor last. Answers whether Escape went down.
bool RunFrame(demo::ParticlesScene& scene, bool advance) {
  kernel::input_internal->BeginFrame();
  const bool escape = kernel::keyboard->IsKeyPressed(keys::kEscape);
  if (advance) scene.Update(demo::ParticlesScene::kStep);
  if (engine::cursor_internal.IsAlive()) engine::cursor_internal->Update(demo::ParticlesScene::kStep);
  IGraphics& graphics = *kernel::graphics.Get();
  graphics.BeginScene(nullptr);
  graphics.Clear(0xFF000000, 1);
  scene.Render();
  if (engine::cursor_internal.IsAlive()) engine::cursor_internal->Render();
  graphics.EndScene();
  kernel::input_internal->EndFrame();
  return escape;
}

void PrintChecks(const demo::ParticlesScene& scene) {
  const auto rgb = [](uint32_t c) {
    return std::to_string(c >> 16 & 0xFF) + " " + std::to_string(c >> 8 & 0xFF) + " " + std::to_string(c & 0xFF);
  };
  std::printf("backdrop %s\n", rgb(scene.Backdrop()).c_str());
  for (const demo::ScenePixel& p : scene.Pixels())
    std::printf("probe %d %d %s %d %s\n", p.x, p.y, rgb(p.rgb).c_str(), p.tolerance, p.what.c_str());
  for (const demo::SceneRegion& r : scene.Regions()) {
    const int l = static_cast<int>(r.area.left), t = static_cast<int>(r.area.top);
    const int right = static_cast<int>(r.area.right), b = static_cast<int>(r.area.bottom);
    if (r.additive)
      std::printf("brighter %d %d %d %d %s\n", l, t, right, b, r.what.c_str());
    else
      std::printf("between %d %d %d %d %s %s\n", l, t, right, b, rgb(r.rgb).c_str(), r.what.c_str());
  }
  // The cursor it shows once the particles are in (the arrow with its trail): a texel of
  // the arrow's key patch, from the pointer.
  const CursorDesc& cursor = resources::cursors->GetCursor(kShownCursor);
  const core::vec2 hot_spot = resources::sprites->GetSprite(cursor.sprite).hot_spot;
  const int tx = 4, ty = 12;
  std::printf("cursor %d %d %s 2\n", tx - static_cast<int>(hot_spot.x), ty - static_cast<int>(hot_spot.y),
              rgb(demo::SpriteTexel(cursor.sprite.c_str(), tx, ty)).c_str());
  // Over the plain backdrop, clear of the emitters.
  std::printf("spot 260 90\nspot 470 120\nspot 90 260\n");
  std::fflush(stdout);
}

// Says where the engine sees the pointer whenever that changes.
class PointerReport {
public:
  void Frame() {
    const bool inside = kernel::mouse->IsInWindow();
    int x = 0, y = 0;
    kernel::mouse->GetPosition(&x, &y);
    if (_said && inside == _inside && (!inside || (x == _x && y == _y))) return;
    _said = true;
    _inside = inside;
    _x = x;
    _y = y;
    if (inside)
      std::printf("pointer %d %d\n", x, y);
    else
      std::printf("pointer outside\n");
    std::fflush(stdout);
  }

private:
  bool _said = false;
  bool _inside = false;
  int _x = 0;
  int _y = 0;
};

int Run(const Options& options) {
  demo::ParticlesScene scene;
  std::string why;
  if (!scene.BuildSprites(why)) {
    kernel::log->Error("Particles demo: %s.", why.c_str());
    return 1;
  }
  // Loaded as the game loads them, in slices and after the cursor system exists; only
  // then can a cursor with an emitter be set.
  demo::ParticleSlices particles;
  particles.Open(kLoadSteps);
  for (bool loaded = false; !loaded;) {
    if (!demo::PumpMessages()) return 0;
    loaded = particles.LoadStep();
    if (RunFrame(scene, false)) return 0;
  }
  if (!scene.BuildEmitters(why)) {
    kernel::log->Error("Particles demo: %s.", why.c_str());
    return 1;
  }
  if (engine::cursor.IsAlive()) engine::cursor->SetCursor(kShownCursor);

  bool shot_ok = true;
  if (!demo::RunFrames(
          options, [&scene] { return RunFrame(scene, true); }, shot_ok))
    return 0;
  if (!shot_ok) kernel::log->Error("Particles demo: cannot save %s.", options.screenshot.c_str());
  PrintChecks(scene);
  if (options.hold) {
    PointerReport pointer;
    demo::HoldFrames([&scene, &pointer] {
      if (RunFrame(scene, false)) return true;
      pointer.Frame();
      return false;
    });
  }
  return shot_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!demo::ReadFrameDemoOptionsOnly(argc, argv, options)) {
    std::cerr << "usage: particles_demo [--frames N] [--hold] [--screenshot FILE.png]\n";
    return 2;
  }
  return tools::RunOnEngine(DemoDesc(), "particles_demo", [&options] { return Run(options); });
}
