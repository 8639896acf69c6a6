// The common dialogs demo's scene: a light flat backdrop under the intro and the outro,
// each an intro dialog built from its shipped file the first time its key asks for it,
// with its sound group loaded, and opened again from the start on later presses. It reads
// the demo's keys in its input step and prints the demo's lines: opened and closed
// dialogs, jumps of a script's clock to a skip point, the open dialogs' bounds, the
// pointer's presses, "ready" and "holding".
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BoundsLines.h"
#include "gui/AScene.h"

class CIntroDialog;

namespace zant::common_dialogs_demo {

struct DemoConfig {
  unsigned frames = 0;  // 0: until the window is closed
  bool hold = false;
  bool echo_events = false;
  bool dump_bounds = false;
};

class CommonDialogsScene final : public AScene {
public:
  CommonDialogsScene(const DemoConfig& config, std::ostream& out);
  ~CommonDialogsScene() override;

  // Opens the dialog of that name ("intro", "outro") unless a dialog shows already;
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
  struct Entry {
    const char* name;
    const char* file;
    const char* element;
    int sound_group;
    int key;
    std::shared_ptr<CIntroDialog> dialog;
    int state;
    float clock;  // the script's clock before the frame's update
  };

  bool AnyDialogShown() const;
  void ReadKeys();
  static float ScriptClock(const Entry& entry);
  void WatchSkips(float step);
  void WatchDialogs();
  void PrintBounds();
  void Say(const std::string& line);

  DemoConfig _config;
  std::ostream& _out;
  demo::BoundsLines _bounds;
  std::vector<Entry> _entries;
  unsigned _updates = 0;
  bool _slow = false;
  bool _holding = false;
};

}  // namespace zant::common_dialogs_demo
