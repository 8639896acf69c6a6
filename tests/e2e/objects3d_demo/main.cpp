// The 3D demo: a backdrop sprite, the lit pyramid, and the scroll unrolling back and forth
// over a checker, with a sprite drawn after the 3D objects.
//   objects3d_demo [--frames N] [--hold] [--screenshot FILE.png] [--frame K] [--flat]
//                  [--fullscreen] [--no-depth]
// F fades the scroll (transparency 0 and 0.5); Alt+Enter toggles the window mode; Escape
// or closing the window ends it. After the frames it prints what the frame must show, in
// back-buffer pixels, computed from its own art:
//   probe X Y R G B TOLERANCE what   /   rect scroll LEFT TOP RIGHT BOTTOM
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <irrlicht.h>

#include "Engine.h"
#include "EngineRun.h"
#include "FrameDemo.h"
#include "Objects3dArt.h"
#include "ProgramDesc.h"
#include "kernel/IInputInternal.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "objects/AnimationFlags.h"
#include "objects/CGfxObject3d.h"
#include "objects/CScroll3d.h"
#include "objects/CSprite.h"
#include "objects/FrameAnimationState.h"

namespace {

using namespace zant;

// Each advancing frame moves the scene by this fixed step, not by measured time, so the same
// number of frames gives the same animation time on a fast or a slow machine.
constexpr float kStep = 1.0f / 60.0f;
// Used for both x and y, and again by PrintChecks, so the pyramid and its probes move together.
constexpr int kPyramidAt = 16;
// The checker under the scroll, on 64-pixel tiles from a multiple of 64.
constexpr int kCheckerLeft = 192, kCheckerTop = 192, kCheckerRight = 832, kCheckerBottom = 576;
// The sprite drawn after the 3D objects, across the scroll's top-right corner.
constexpr int kMarkerX = 744, kMarkerY = 240, kMarkerSize = 32;

struct Options : demo::FrameDemoOptions {
  int frame = -1;  // the scroll paused at this frame-state frame
  bool flat = false;
  bool fullscreen = false;
  bool depth = true;
};

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    // The shared reader sees each word first; only words it neither takes nor rejects reach the
    // chain below.
    const demo::OptionRead read = demo::ReadFrameDemoOption(argc, argv, i, options);
    if (read == demo::OptionRead::taken) continue;
    if (read == demo::OptionRead::bad) return false;
    const std::string word = argv[i];
    // As the last word, --frame has no value, fails this test and ends in the final else as a
    // usage error.
    if (word == "--frame" && i + 1 < argc) {
      char* end = nullptr;
      const long frame = std::strtol(argv[++i], &end, 10);
      // Trailing characters, as in 12x, are refused, and the range is checked while the value is
      // still a long, so the cast to int cannot overflow.
      if (*end != '\0' || frame < 0 || frame > 1000000) return false;
      options.frame = static_cast<int>(frame);
    } else if (word == "--flat") {
      options.flat = true;
    } else if (word == "--fullscreen") {
      options.fullscreen = true;
    } else if (word == "--no-depth") {
      options.depth = false;
    } else {
      return false;
    }
  }
  return true;
}

EngineDesc DemoDesc(const Options& options) {
  EngineDesc desc;
  desc.title = "Quillomar 3D demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/Objects3dDemo";
  desc.pak.use_pak = true;
  desc.pak.pak_name = "resources.pak";
  desc.pak.folder_mode = 0;  // resources.pak lies beside the program
  desc.graphics.mode = 4;    // 1024×768, as the game
  desc.graphics.depth_buffer = options.depth;
  desc.window.windowed = !options.fullscreen;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  tools::FillScriptNames(desc);
  desc.loop.show_debug_info = false;
  return desc;
}

// A file that cannot be read, one without data and a picture that does not load all end as a null
// texture with the path in why; on success why is left alone.
texture_ptr LoadDemoTexture(const char* name, std::string& why) {
  const std::string path = std::string("Textures/Objects3d/") + name;
  read_data_ptr data = kernel::fs->ReadFile(path.c_str());
  texture_ptr texture;
  if (data && data->GetData())
    texture = kernel::graphics->LoadTexture(data->GetData(), static_cast<int>(data->GetSize()), 0, path.c_str());
  if (!texture) why = "cannot load " + path;
  return texture;
}

// Build has to succeed before any other method runs, as they dereference the objects it creates.
class Objects3dScene {
public:
  bool Build(const Options& options, std::string& why) {
    // All five loads run before the test, so after several failures why names the last of them.
    const texture_ptr backdrop = LoadDemoTexture("backdrop.png", why), checker = LoadDemoTexture("checker.png", why);
    const texture_ptr marker = LoadDemoTexture("marker.png", why);
    const texture_ptr pattern = LoadDemoTexture("scroll_pattern.png", why);
    const texture_ptr clear = LoadDemoTexture("scroll_clear.png", why);
    if (!backdrop || !checker || !marker || !pattern || !clear) return false;
    IGraphics& graphics = *kernel::graphics.Get();
    _width = graphics.GetWidth();
    _height = graphics.GetHeight();
    // A 64×64 piece stretched over the whole back buffer. It goes in first because Render draws
    // the list in order and the checker has to cover it.
    _sprites.push_back(std::make_unique<CSprite>(backdrop, core::rect(0, 0, 64, 64), 0.0f, 0.0f,
                                                 static_cast<float>(_width), static_cast<float>(_height), 0.0f));
    // Ten by six tiles. CheckerTexel counts its 32-pixel cells from the screen origin, so the
    // tiles must begin on multiples of 64 for the outside probe to expect the right shade.
    for (int y = kCheckerTop; y < kCheckerBottom; y += 64)
      for (int x = kCheckerLeft; x < kCheckerRight; x += 64)
        _sprites.push_back(std::make_unique<CSprite>(checker, core::rect(0, 0, 64, 64), static_cast<float>(x),
                                                     static_cast<float>(y), 64.0f, 64.0f, 0.0f));
    // Kept out of _sprites so that Render can draw it after the 3D objects.
    _marker = std::make_unique<CSprite>(marker, core::rect(0, 0, 32, 32), static_cast<float>(kMarkerX),
                                        static_cast<float>(kMarkerY), static_cast<float>(kMarkerSize),
                                        static_cast<float>(kMarkerSize), 0.0f);

    _pyramid = std::make_unique<CGfxObject3d>("Meshes/pyramid.obj", "", static_cast<float>(kPyramidAt),
                                              static_cast<float>(kPyramidAt), 0.0f, 0.0f, 0.0f);
    _scroll =
        std::make_unique<CScroll3d>("Meshes/scroll.b3d", "Meshes/scroll_frame.obj", "Meshes/scroll_plane.obj",
                                    pattern->GetWidth(), pattern->GetHeight(), demo::kScrollWidth, demo::kScrollHeight);
    if (!_pyramid->GetSceneNode() || !_scroll->GetSceneNode()) {
      why = "cannot load the meshes";
      return false;
    }
    _scroll->SetTexture(0, pattern);
    _scroll->SetTexture(1, clear);
    _scroll->SetVisible(true);
    _scroll->SetTransparency(0.0f);
    _scroll->SetAnimationMode(animation::LOOP | animation::PINGPONG);
    _scroll->PlayAnimation();
    const int last = static_cast<int>(_scroll->GetFrameState()->frame_count) - 1;
    // Flat wins over a given frame. Pausing matters because Update still runs each frame, and the
    // looping animation would otherwise move on from the chosen frame.
    if (options.flat || options.frame >= 0) {
      _scroll->PauseAnimation();
      _scroll->SetFrame(static_cast<unsigned>(options.flat ? last : options.frame));
    }
    return true;
  }

  void ToggleFade() { _scroll->SetTransparency(_scroll->GetTransparency() > 0.0f ? 0.0f : 0.5f); }

  void Update(float dt) {
    for (auto& sprite : _sprites) sprite->Update(dt);
    _pyramid->Update(dt);
    _scroll->Update(dt);
    _marker->Update(dt);
  }

  // The order is the layering: backdrop and checker, then the 3D objects, then the marker, whose
  // probe has tolerance 0 and so fails if something is drawn over it.
  void Render() {
    for (auto& sprite : _sprites) sprite->Render();
    _pyramid->Render();
    _scroll->Render();
    _marker->Render();
  }

  void PrintChecks(bool flat) const {
    // Red stands for the grey level, which holds only while the material is grey. The 256 below is
    // the side of the pyramid's viewport and must match what the object draws into.
    const int diffuse = _pyramid->GetSceneNode()->getMaterial(0).DiffuseColor.getRed();
    std::vector<demo::PatternProbe> probes = demo::PyramidProbes(kPyramidAt, kPyramidAt, 256, diffuse);
    // Only the fully unrolled scroll has known places for its colours, so a running or paused one
    // gets no scroll probes.
    if (flat)
      for (const demo::PatternProbe& probe : demo::FlatScrollProbes(_width, _height)) probes.push_back(probe);
    probes.push_back({"sprite-after", kMarkerX + 8, kMarkerY + 8, 0x20, 0xC0, 0x40, 0});
    for (const demo::PatternProbe& p : probes)
      std::printf("probe %d %d %d %d %d %d %s\n", p.x, p.y, p.r, p.g, p.b, p.tolerance, p.what);
    if (flat) {
      const demo::ScrollRect rect = demo::FlatScrollRect(_width, _height);
      std::printf("rect scroll %d %d %d %d\n", rect.left, rect.top, rect.right, rect.bottom);
    }
    // A hold may follow, and a reader on a pipe would otherwise not get the buffered lines until
    // the program ends.
    std::fflush(stdout);
  }

private:
  int _width = 0, _height = 0;
  std::vector<std::unique_ptr<CSprite>> _sprites;
  std::unique_ptr<CSprite> _marker;
  std::unique_ptr<CGfxObject3d> _pyramid;
  std::unique_ptr<CScroll3d> _scroll;
};

// One frame: input, the step, the draw. True when Escape was pressed.
bool RunFrame(Objects3dScene& scene, bool advance) {
  // Keys are read between BeginFrame and EndFrame. Escape is only remembered, so the frame is
  // still drawn and its input closed before the caller hears of it. F works with advance false
  // too, so a held picture can still be faded.
  kernel::input_internal->BeginFrame();
  const bool escape = kernel::keyboard->IsKeyPressed(keys::kEscape);
  if (kernel::keyboard->IsKeyPressed(keys::kF)) scene.ToggleFade();
  if (advance) scene.Update(kStep);
  IGraphics& graphics = *kernel::graphics.Get();
  graphics.BeginScene(nullptr);
  graphics.Clear(0xFF000000, 1);
  scene.Render();
  graphics.EndScene();
  kernel::input_internal->EndFrame();
  return escape;
}

int Run(const Options& options) {
  // Local, so the sprites and meshes are released when Run returns, while RunOnEngine is still
  // inside its callback.
  Objects3dScene scene;
  std::string why;
  if (!scene.Build(options, why)) {
    kernel::log->Error("3D demo: %s.", why.c_str());
    return 1;
  }
  bool shot_ok = true;
  if (!demo::RunFrames(
          options, [&scene] { return RunFrame(scene, true); }, shot_ok))
    return 0;
  // A screenshot that cannot be saved still gets its probes and its hold; it only turns the exit
  // status to 1.
  if (!shot_ok) kernel::log->Error("3D demo: cannot save %s.", options.screenshot.c_str());
  scene.PrintChecks(options.flat);
  if (options.hold) demo::HoldFrames([&scene] { return RunFrame(scene, false); });
  return shot_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Checked before the engine starts, so a usage error returns 2 without opening a window.
  if (!Parse(argc, argv, options)) {
    std::cerr << "usage: objects3d_demo [--frames N] [--hold] [--screenshot FILE.png] [--frame K] [--flat]"
                 " [--fullscreen] [--no-depth]\n";
    return 2;
  }
  return tools::RunOnEngine(DemoDesc(options), "objects3d_demo", [&options] { return Run(options); });
}
