// The common dialogs demo: the intro and the outro over a light flat backdrop in a
// 1024x768 window ("Quillomar common dialogs demo"), each played from its shipped file
// with its own sound group.
//   common_dialogs_demo [--frames N] [--hold] [--screenshot FILE] [--echo-events] [--dump-bounds]
// Keys: I plays the intro, O the outro (when no dialog shows); a click on a dialog's
// control skips to the script's next skip point; Escape closes the open dialog, or ends
// the demo when none is open; S held runs the dialogs at a 16th of their pace ("slow on",
// then "slow off" when let go), so a script can look at a short transition.
// It finds resources.pak and Video/ beside itself, from whatever folder it is started.
// stdout, each line whole and flushed: "ready" once two frames were presented; with
// --echo-events "opened dialog=NAME" and "closed dialog=NAME" when a dialog's state
// becomes opened or closed, "skipped dialog=NAME from=T0 to=T1" when a click made its
// script jump from T0 to the skip point at T1 (seconds of the script's clock), and
// "press X Y" and "release X Y" when the left button goes down or up; with --dump-bounds a "bounds id=ID L T R B" line
// per shown control of the open dialogs, again when one moves. Exit 0 when closed (Escape, the close button, SIGTERM)
// or after --frames N; 1 on a fatal error or a screenshot that could not be saved; 2 with the usage text on bad
// options.
#include <cstdlib>
#include <iostream>

#include "CommonDialogsScene.h"
#include "EngineDesc.h"
#include "EngineRun.h"
#include "FrameDemo.h"
#include "LastFrameShot.h"
#include "ProgramDesc.h"
#include "controls/game_controls.h"
#include "systems/ILoop.h"
#include "systems/engine.h"

namespace {

using namespace zant;

struct DemoOptions {
  demo::FrameDemoOptions frames;
  common_dialogs_demo::DemoConfig config;
};

bool ParseDemo(int argc, char** argv, DemoOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const demo::OptionRead read = demo::ReadFrameDemoOption(argc, argv, i, options.frames);
    if (read == demo::OptionRead::taken) continue;
    if (read == demo::OptionRead::bad) return false;
    const std::string word = argv[i];
    if (word == "--echo-events") {
      options.config.echo_events = true;
    } else if (word == "--dump-bounds") {
      options.config.dump_bounds = true;
    } else {
      return false;
    }
  }
  options.config.frames = options.frames.frames;
  options.config.hold = options.frames.hold;
  return true;
}

EngineDesc DemoDesc() {
  EngineDesc desc;
  tools::FillWindowProgramDesc(desc, "Quillomar common dialogs demo", "Quillomar/CommonDialogs", false);
  // Nothing over the dialogs but the cursor.
  desc.loop.show_debug_info = false;
  return desc;
}

int RunDemo(const DemoOptions& options) {
  // The game's control types, as the game's program entry registers them.
  RegisterGameControls(*engine::controls.Get());
  common_dialogs_demo::CommonDialogsScene scene(options.config, std::cout);
  scene.Load();
  scene.Start();
  scene.OpenNow();
  demo::LastFrameShot runner(
      scene, [&scene] { return scene.IsLastFrame(); }, options.frames.screenshot);
  const int result = engine::loop->Run(&runner);
  scene.Stop();
  scene.Unload();
  scene.RemoveAllChildren();
  std::cout.flush();
  return result == 3 || runner.Failed() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  DemoOptions options;
  if (!ParseDemo(argc, argv, options)) {
    std::cerr << "usage: common_dialogs_demo [--frames N] [--hold] [--screenshot FILE] [--echo-events]\n"
                 "                           [--dump-bounds]\n";
    return 2;
  }
  setenv("ZANT_NO_MESSAGE_BOX", "1", 0);
  return tools::RunOnEngine(DemoDesc(), "common_dialogs_demo", [&options] { return RunDemo(options); });
}
