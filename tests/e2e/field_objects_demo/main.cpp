// The field objects demo: chips, locks, ice and tiles of our content drawn by the game's
// field objects from their looks, in an 800×600 window.
//   field_objects_demo [--frames N] [--hold] [--screenshot FILE.png] [--data DIR] [--dump-cells]
// It reads resources.pak beside the program, or the loose content of DIR with --data.
// --dump-cells prints one line a cell before the first frame:
//   cell COL ROW X Y OBJECT TYPE STATE ALIAS
// (see FieldObjectsBoard.h). "ready" follows the second presented frame. Key S asks the
// chip at column 0, row 0 for the next state and prints "state NAME CHANGED". --frames N
// runs N fixed 1/60 s frames and exits, so screenshots repeat; with --hold the last frame
// stays until the window is closed ("holding"). Escape, the close button and SIGTERM end
// it with status 0; a wrong option prints the usage and exits 2.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "CallerPath.h"
#include "EngineDesc.h"
#include "EngineRun.h"
#include "FieldObjectsBoard.h"
#include "FrameDemo.h"
#include "ProgramDesc.h"
#include "kernel/IGraphics.h"
#include "kernel/IInputInternal.h"
#include "kernel/IKeyboard.h"
#include "kernel/ILog.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "scenes/game/depots/depot_providers.h"
#include "systems/IMagic.h"
#include "systems/engine.h"
#include "xml/CXmlFile.h"

namespace {

using namespace zant;

constexpr float kFieldDemoStep = 1.0f / 60.0f;
constexpr int kBoardLeft = 64;
constexpr int kBoardTop = 96;

struct FieldDemoOptions : demo::FrameDemoOptions {
  std::string data;
  bool dump_cells = false;
};

bool ParseFieldDemo(int argc, char** argv, FieldDemoOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const demo::OptionRead read = demo::ReadFrameDemoOption(argc, argv, i, options);
    if (read == demo::OptionRead::taken) continue;
    if (read == demo::OptionRead::bad) return false;
    const std::string word = argv[i];
    if (word == "--data" && i + 1 < argc && argv[i + 1][0] != '\0') {
      options.data = tools::FromCallerFolder(argv[++i]);
    } else if (word == "--dump-cells") {
      options.dump_cells = true;
    } else {
      return false;
    }
  }
  return true;
}

EngineDesc FieldDemoDesc(const FieldDemoOptions& options) {
  EngineDesc desc;
  desc.title = "Quillomar field objects demo";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/FieldObjectsDemo";
  desc.graphics.mode = 2;  // 800×600
  desc.window.windowed = true;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  desc.pak.use_pak = options.data.empty();
  desc.pak.pak_name = "resources.pak";
  // The archive beside the program, or the loose files of the working folder (--data).
  desc.pak.folder_mode = options.data.empty() ? 0 : 2;
  tools::FillScriptNames(desc);
  return desc;
}

// The depots the field objects read, as the game makes them at start.
void CreateFieldDepots() {
  const xml_file_ptr settings(new CXmlFile("Settings/Scenes/Game/game_settings.xml", false));
  CreateCommonDepot(settings->GetNode("GameSettings").GetChild("Common"));
  CreateFieldBallsDepot(kFieldBallsFile);
  CreateFieldTilesDepot(kFieldTilesFile);
  CreateFieldLocksDepot(kFieldLocksFile);
  CreateFieldFreezesDepot(kFieldFreezesFile);
}

void DestroyFieldDepots() {
  DestroyFieldLocksDepot();
  DestroyFieldFreezesDepot();
  DestroyFieldTilesDepot();
  DestroyFieldBallsDepot();
  DestroyCommonDepot();
}

// The emitters the locks and the ice break with; the engine starts with none.
void LoadParticles() {
  if (!engine::magic.IsAlive()) return;
  const unsigned files = engine::magic->OpenScript("Settings/particles.xml");
  engine::magic->LoadFiles(files);
}

int RunFieldDemo(const FieldDemoOptions& options) {
  LoadParticles();
  CreateFieldDepots();
  struct DepotsGuard {
    ~DepotsGuard() { DestroyFieldDepots(); }
  } depots;
  demo::FieldObjectsBoard board;
  board.Build(kBoardLeft, kBoardTop);
  if (board.Columns() == 0) {
    kernel::log->Error("Field objects demo: the balls' looks hold no chip type.");
    return 1;
  }
  if (options.dump_cells) board.DumpCells(std::cout);

  unsigned presented = 0;
  const auto frame = [&board, &presented](bool advance) {
    kernel::input_internal->BeginFrame();
    const bool escape = kernel::keyboard->IsKeyPressed(keys::kEscape);
    if (kernel::keyboard->IsKeyPressed(keys::kS)) std::cout << board.CycleFirstChip() << std::endl;
    if (advance) board.Update(kFieldDemoStep);
    IGraphics& graphics = *kernel::graphics.Get();
    graphics.BeginScene(nullptr);
    graphics.Clear(0xFF14161E, 1);
    board.Render();
    graphics.EndScene();
    kernel::input_internal->EndFrame();
    if (++presented == 2) std::cout << "ready" << std::endl;
    return escape;
  };
  bool shot_ok = true;
  if (!demo::RunFrames(
          options, [&frame] { return frame(true); }, shot_ok))
    return 0;
  if (!shot_ok) kernel::log->Error("Field objects demo: cannot save %s.", options.screenshot.c_str());
  if (options.hold) demo::HoldFrames([&frame] { return frame(false); });
  return shot_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  FieldDemoOptions options;
  if (!ParseFieldDemo(argc, argv, options)) {
    std::cerr << "usage: field_objects_demo [--frames N] [--hold] [--screenshot FILE.png] [--data DIR] "
                 "[--dump-cells]\n";
    return 2;
  }
  if (!options.data.empty() && chdir(options.data.c_str()) != 0) {
    std::cerr << "field_objects_demo: cannot enter " << options.data << "\n";
    return 2;
  }
  return tools::RunOnEngine(FieldDemoDesc(options), "field_objects_demo", [&options] { return RunFieldDemo(options); });
}
