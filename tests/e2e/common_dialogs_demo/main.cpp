// The common dialogs demo: the game's shared dialogs over a light flat backdrop in a
// 1024x768 window ("Quillomar common dialogs demo"), built by the common dialogs registry
// over the game's depots and a fresh player who has just begun a timed adventure.
//   common_dialogs_demo [--frames N] [--hold] [--screenshot FILE] [--echo-events] [--dump-bounds]
// Keys, while no dialog but the top panel shows: P the pause (the view of the player's
// mode), H the help, T a tutorial hint pointing at a 180x180 place centred at the mouse, I
// the intro, O the outro; D shows or hides the top panel, whose level time runs down into
// the danger. A click on a script's control skips to the script's next skip point; Escape
// closes the pause (through its result) or a script, then the top panel, and ends the demo
// when nothing shows; S held runs the dialogs at a 16th of their pace ("slow on", then
// "slow off" when let go), so a script can look at a short transition. The pause, help and
// hint close on their leaving results (9; 4; 2 or 3), as a scene closes them.
// It finds resources.pak and Video/ beside itself, from whatever folder it is started.
// stdout, each line whole and flushed: "ready" once two frames were presented; with
// --echo-events "opened dialog=NAME" and "closed dialog=NAME" when a dialog's state
// becomes opened or closed (NAME: pause, help, tutorial_hint, top_panel, intro, outro),
// "result dialog=NAME value=N" when a result is read, "page dialog=NAME index=N" when a
// dialog with pages (ID_PAGES) opens and whenever its page changes while open, "volume
// music=M sound=S" at "ready" and whenever the audio volumes change, "danger
// dialog=top_panel on" and "... off" when the panel's danger starts and ends, "skipped
// dialog=NAME from=T0 to=T1" when a click made a script jump from T0 to the skip point at
// T1 (seconds of the script's clock), and "press X Y" and "release X Y" when the left
// button goes down or up; with --dump-bounds a "bounds id=ID L T R B" line per shown
// control of the open dialogs (a track bar's thumb as ID/thumb), again when one moves.
// Exit 0 when closed (Escape, the close button, SIGTERM) or after --frames N; 1 on a fatal
// error or a screenshot that could not be saved; 2 with the usage text on bad options.
#include <cstdlib>
#include <iostream>

#include "CommonDialogsScene.h"
#include "EngineDesc.h"
#include "EngineRun.h"
#include "FrameDemo.h"
#include "LastFrameShot.h"
#include "ProgramDesc.h"
#include "controls/game_controls.h"
#include "core/variant.h"
#include "scenes/game/depots/depot_providers.h"
#include "systems/ILoop.h"
#include "systems/IMagic.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/game_modes.h"
#include "user/user.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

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

// What the game makes before its common dialogs (its start-up's emitters, depots, player
// and user events), and what a game scene adds for its top panel: a player who has just
// begun a timed adventure, and the level's time left.
class GameObjects {
public:
  GameObjects() {
    if (engine::magic.IsAlive()) engine::magic->LoadFiles(engine::magic->OpenScript("Settings/particles.xml"));
    const xml_file_ptr file(new CXmlFile("Settings/Scenes/Game/game_settings.xml", false));
    const CXmlNode settings = file->GetNode("GameSettings");
    CreateConfigDepot();
    CreateCommonDepot(settings.GetNode("Common"));
    CreateAdventureDepot(settings.GetNode("Adventure"));
    CreateBlitzDepot(settings.GetNode("Blitz"));
    CreateTourneyDepot(settings.GetNode("Tourney"));
    CreateExtrasDepot(settings.GetNode("Extras"));
    CreateUser();
    CreateChipsDepot();
    CreateBonusDepot();
    CreateUserEventDepot();
    GetUser()->StartAdventure(false, PLAY_MODE_TIMED);
    GetUser()->SetGameMode(GAME_MODE_ADVENTURE);
    if (!engine::values->FindValue("GV_LEVEL_TIME_LEFT"))
      engine::values->CreateValue("GV_LEVEL_TIME_LEFT", core::variant(0.0f));
  }
  ~GameObjects() {
    // As the game destroys them.
    DestroyUserEventDepot();
    DestroyUser();
    DestroyChipsDepot();
    DestroyBonusDepot();
    DestroyCommonDepot();
    DestroyAdventureDepot();
    DestroyBlitzDepot();
    DestroyTourneyDepot();
    DestroyExtrasDepot();
    DestroyConfigDepot();
  }
  GameObjects(const GameObjects&) = delete;
  GameObjects& operator=(const GameObjects&) = delete;
};

int RunDemo(const DemoOptions& options) {
  // The game's control types, as the game's program entry registers them.
  RegisterGameControls(*engine::controls.Get());
  const GameObjects objects;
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
