// What the harnesses that play a scene or a dialog over a layout text share (the splash
// scene, the intro): a fresh home and data folder with the environment and clocks of one
// run, the headless engine over a folder, and the checks of what reached a fader or a
// channel. No test framework in them: fuzz_game_layout compiles them too.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EngineDesc.h"
#include "support/FakeClocks.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace zant::test {

// Creates the folders on the way; replaces the file.
void WriteDataFile(const std::string& path, const std::string& bytes);

// A temporary home and data folder for one run, no message box, hand-driven clocks.
struct LayoutRunFolders {
  TempFolder home;
  TempFolder data;
  ScopedEnv home_env{"HOME", home.Path().c_str()};
  ScopedEnv data_env{"XDG_DATA_HOME", nullptr};
  ScopedEnv box_env{"ZANT_NO_MESSAGE_BOX", "1"};
  FakeClocks clocks;
};

// The headless engine over `folder` (loose files, the sprites of Settings/graphics.xml,
// driven audio), as the game's suites start it, for one run; `adjust` may change the
// description first. The working folder comes back after the shutdown.
class LayoutEngine {
public:
  explicit LayoutEngine(const std::string& folder, const std::function<void(EngineDesc&)>& adjust = {});
  ~LayoutEngine();
  LayoutEngine(const LayoutEngine&) = delete;
  LayoutEngine& operator=(const LayoutEngine&) = delete;

private:
  std::string _old_folder;
};

// Empty when the speed is finite and the alpha within 0..255.
std::string FaderProblem(float speed, int alpha, const std::string& whose);
// The first slide, volume or position of a recording audio's journal whose value is not
// finite, or a slide of negative time; empty when none.
std::string ChannelProblem(const std::vector<std::string>& calls);
// What `run` answers, or a fatal report or an exception it threw as what went wrong.
std::string RunCatchingFailures(const std::function<std::string()>& run);

}  // namespace zant::test
