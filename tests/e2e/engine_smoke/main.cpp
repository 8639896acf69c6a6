// The assembled engine's first run: the whole start-up from one start-up record, the
// frame loop driving a one-label runnable with the debug overlay on, and the shutdown.
//   engine_smoke --pak FILE | --data DIR [--frames N] [--warn-at-frame K]
// Prints "ready" after the first presented frame and "warned" after writing one Warning
// entry at frame K. Without --frames it runs until the window is closed or Escape is
// pressed (SIGTERM closes it too). Exit status 0 after a run, 1 after a failure.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "CallerPath.h"
#include "Engine.h"
#include "EngineRun.h"
#include "ProgramDesc.h"
#include "SmokeApp.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "systems/ILoop.h"
#include "systems/engine.h"

namespace {

using namespace zant;

struct SmokeOptions {
  std::string pak;
  std::string data;
  unsigned frames = 0;
  unsigned warn_at = 0;
};

bool ReadCount(const char* text, unsigned& out) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (end == text || *end != '\0' || value == 0 || value > 10000000ul) return false;
  out = static_cast<unsigned>(value);
  return true;
}

bool Parse(int argc, char** argv, SmokeOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (arg == "--pak")
      options.pak = tools::FromCallerFolder(value);
    else if (arg == "--data")
      options.data = tools::FromCallerFolder(value);
    else if (arg == "--frames") {
      if (!ReadCount(value, options.frames)) return false;
    } else if (arg == "--warn-at-frame") {
      if (!ReadCount(value, options.warn_at)) return false;
    } else
      return false;
  }
  return options.pak.empty() != options.data.empty();
}

// As the program entry fills it (the shared start-up record), in a 1024x768 window.
EngineDesc SmokeDesc(const SmokeOptions& options) {
  EngineDesc desc;
  desc.title = "zant engine smoke";
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  desc.window.windowed = true;
  desc.graphics.mode = 4;
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Zolv/EngineSmoke";
  desc.pak.use_pak = !options.pak.empty();
  desc.pak.pak_name = options.pak;
  desc.pak.folder_mode = 2;  // the archive or the loose files as named, from the working folder
  desc.sample_volume = 50;
  desc.music_volume = 10;
  tools::FillProgramDesc(desc);
  return desc;
}

}  // namespace

int main(int argc, char** argv) {
  SmokeOptions options;
  if (!Parse(argc, argv, options)) {
    std::cerr << "usage: engine_smoke --pak FILE | --data DIR [--frames N] [--warn-at-frame K]\n";
    return 2;
  }
  if (!options.data.empty() && chdir(options.data.c_str()) != 0) {
    std::cerr << "engine_smoke: cannot enter " << options.data << "\n";
    return 2;
  }
  // The handlers write while the log lives and then shut the engine down; no box blocks.
  setenv("ZANT_NO_MESSAGE_BOX", "1", 0);
  return tools::RunOnEngine(SmokeDesc(options), "engine_smoke", [&options] {
    demo::SmokeApp app(options.frames, options.warn_at, std::cout);
    return engine::loop->Run(&app) == 3 ? 1 : 0;
  });
}
