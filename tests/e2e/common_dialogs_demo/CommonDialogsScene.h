// The common dialogs demo's scene: a light flat backdrop under the game's shared dialogs,
// built by the common dialogs registry and attached to this scene as a game scene attaches
// them. Keys open them: the pause in the view of the player's mode, the help, a tutorial
// hint pointing at the mouse, the top panel with its level time running into the danger
// on a play clock of the demo's own, and the intro and the outro (loaded on their first
// press, opened again from the start on later ones). As a scene does, it reads an open
// dialog's result every frame, resets it and closes the dialog on a leaving result. It
// prints the demo's lines: opened and closed dialogs, results, pages, volumes, the danger,
// jumps of a script's clock to a skip point, the open dialogs' bounds, the pointer's
// presses, "ready" and "holding".
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BoundsLines.h"
#include "gui/AScene.h"

class CCommonDialogs;

namespace zant {
class CGuiDialogEx;
}

namespace zant::common_dialogs_demo {

struct DemoConfig {
  unsigned frames = 0;  // 0: until the window is closed
  bool hold = false;
  bool echo_events = false;
  bool dump_bounds = false;
};

class CommonDialogsScene final : public AScene {
public:
  // The game's depots, the player's record and the value GV_LEVEL_TIME_LEFT exist.
  CommonDialogsScene(const DemoConfig& config, std::ostream& out);
  ~CommonDialogsScene() override;

  // Opens the dialog of that name ("pause", "help", "tutorial_hint", "intro", "outro")
  // unless one of them shows already, or shows or hides the top panel ("top_panel");
  // false when it could not.
  bool OpenDialog(const std::string& name);
  // Whether the frame about to render is the last of --frames N.
  bool IsLastFrame() const { return _config.frames != 0 && _updates == _config.frames; }

  void ProcessInput(float dt) override;
  bool Update(float dt) override;
  void DoRender() override;

protected:
  bool DoLoad() override;
  void DoUnload() override;

private:
  // A dialog the demo watches: its line name, key, the results that close it (none for the
  // panel and the scripts, which close themselves or by key) and what was last printed.
  struct Entry {
    const char* name;
    int key;
    std::vector<int> leaving;
    std::shared_ptr<CGuiDialogEx> dialog;
    int state;
    int page;
    float clock;  // a script's clock before the frame's update
  };

  Entry* Find(const std::string& name);
  bool AnyModalShown() const;
  std::shared_ptr<CGuiDialogEx> PrepareHint();
  void ToggleTopPanel(Entry& panel);
  void ReadKeys();
  void RunLevelClock(float dt);
  void ReadResults();
  void WatchDialogs();
  void WatchVolumes();
  void WatchDanger();
  static float ScriptClock(const Entry& entry);
  void WatchSkips(float step);
  void PrintBounds();
  void PrintThumbs(AWidget& widget);
  void Say(const std::string& line);

  DemoConfig _config;
  std::ostream& _out;
  demo::BoundsLines _bounds;
  std::unique_ptr<CCommonDialogs> _dialogs;
  std::vector<Entry> _entries;
  unsigned _updates = 0;
  bool _slow = false;
  bool _holding = false;
  // The level the top panel counts down: its length and where the countdown starts, a
  // little above the danger's start.
  float _level_time = 0.0f;
  float _countdown_start = 0.0f;
  float _time_left = 0.0f;
  bool _danger = false;
  int _music_volume = -1;
  int _sound_volume = -1;
};

}  // namespace zant::common_dialogs_demo
