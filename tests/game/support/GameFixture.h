// What the game object's suites share: scenes that answer a scripted result, a counting
// start-up role, and the whole engine on its headless back ends over a data folder the
// case writes (loose files, a temporary home, hand-driven clocks).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EngineDesc.h"
#include "IGameInit.h"
#include "gui/AScene.h"
#include "support/FakeClocks.h"
#include "support/RecordingAudio.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace zant::test {

// Records "<name>.Load", ".Start(<param>)", ".Stop" and ".Update" in one shared list.
// Set finish_with after the scene is current: its next update finishes it.
class FakeScene : public AScene {
public:
  FakeScene(const std::string& name, std::vector<std::string>& calls) : AScene(name), _calls(calls) {}

  bool Update(float dt) override;

  std::optional<int> finish_with;

protected:
  bool DoLoad() override;
  void DoUnload() override {}
  void DoStart() override;
  void DoStop() override;

private:
  std::vector<std::string>& _calls;
};

// Counts the calls the start-up scene makes.
class CountingGameInit : public IGameInit {
public:
  int GetInitStepCount() override {
    ++count_calls;
    return count;
  }
  void InitStep(int step) override { steps.push_back(step); }

  int count = 21;
  int count_calls = 0;
  std::vector<int> steps;
};

class GameEngineTest : public ::testing::Test {
protected:
  GameEngineTest();
  ~GameEngineTest() override;

  // Writes `files` into the data folder and starts the engine with `desc`.
  void StartEngine();
  void TearDown() override;
  // After StartEngine: the engine's media system and caches load through the recording
  // audio from now on, so its journal holds every play, volume, slide and release.
  RecordingAudio& RecordAudio();

  // Copies our content's Settings/Scenes/Game into the data folder (the engine reads it
  // from the working folder, so it may run already).
  void CopyGameData();
  std::string SaveFolder() const;
  // The HTML log as text, tags dropped.
  std::string LogText() const;

  TempFolder home;
  TempFolder data;
  ScopedEnv home_env{"HOME", home.Path().c_str()};
  ScopedEnv data_env{"XDG_DATA_HOME", nullptr};
  ScopedEnv box_env{"ZANT_NO_MESSAGE_BOX", "1"};
  FakeClocks clocks;
  // Relative path in the data folder → text.
  std::map<std::string, std::string> files;
  EngineDesc desc;

private:
  std::optional<ScopedRecordingAudio> _audio;
  std::string _old_folder;
  bool _started = false;
};

// Fails unless every line occurs in the text in this order.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines);

}  // namespace zant::test
