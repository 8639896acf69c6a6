/*
 * Implements the scripted scene and the engine fixture. The fixture's constructor only fills
 * `desc`, so a case can still change it and `files` before StartEngine writes the files, enters
 * the data folder and starts the engine. TearDown undoes this in the opposite order.
 */
#include "support/GameFixture.h"

#include <filesystem>
#include <regex>

#include "Engine.h"
#include "kernel/IStore.h"
#include "kernel/kernel.h"
#include "scenes/game/depots/depot_providers.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {

bool FakeScene::Update(float dt) {
  _calls.push_back(GetId() + ".Update");
  // The request is cleared once used, so one setting finishes the scene once, and later updates
  // run normally.
  if (finish_with) {
    Finish(*finish_with);
    finish_with.reset();
  }
  return AScene::Update(dt);
}

bool FakeScene::DoLoad() {
  _calls.push_back(GetId() + ".Load");
  return true;
}

void FakeScene::DoStart() { _calls.push_back(GetId() + ".Start(" + std::to_string(GetParameter()) + ")"); }

void FakeScene::DoStop() { _calls.push_back(GetId() + ".Stop"); }

GameEngineTest::GameEngineTest() {
  desc.backend = Backend::Headless;
  desc.title = "Quillomar ver.1.0.RC";
  desc.window.caption = "Quillomar";
  desc.window.class_name = "Quillomar";
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Zolv/Quillomar";
  desc.pak.use_pak = false;
  desc.pak.folder_mode = 2;  // loose files in the working folder
  desc.driven_audio = true;
}

GameEngineTest::~GameEngineTest() = default;

void GameEngineTest::StartEngine() {
  for (const auto& [path, text] : files) data.WriteFile(path, text);
  // The old folder is saved before the switch so that TearDown can return to it. The switch must
  // come before InitEngine, because `desc` has the engine read loose files from the working
  // folder.
  _old_folder = std::filesystem::current_path().string();
  std::filesystem::current_path(data.Path());
  _started = true;
  InitEngine(desc);
  // The loop installs its own clock when it starts; the cases drive it by hand.
  core::loop_clock::SetSource([] { return FakeClocks::loop_ms; });
}

void GameEngineTest::TearDown() {
  // A store left by a case would outlive its temporary save folder.
  DestroyUserProfiles();
  // A case that never started the engine has no saved folder to return to.
  if (!_started) return;
  ShutdownEngine();
  // After the shutdown: whatever the engine held of it is released into the journal.
  _audio.reset();
  // Leaves the data folder before the fixture's TempFolder members are destroyed.
  std::filesystem::current_path(_old_folder);
}

RecordingAudio& GameEngineTest::RecordAudio() {
  // Created on the first call only; later calls return the same journal.
  if (!_audio) _audio.emplace();
  return _audio->audio();
}

void GameEngineTest::CopyGameData() {
  namespace fs = std::filesystem;
  const std::string target = data.MakeFolder("Settings/Scenes/Game");
  fs::copy(InBuildTree(ZANT_DATA_DIR) + "/Settings/Scenes/Game", target,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string GameEngineTest::SaveFolder() const { return home / ".local/share/Zolv/Quillomar/"; }

std::string GameEngineTest::LogText() const {
  std::string text = ReadWholeFile(SaveFolder() + "log.html");
  // Tags become spaces rather than nothing, so "a<br>b" reads "a b" and neighbouring words stay
  // apart. Expected texts must allow for the extra spaces.
  text = std::regex_replace(text, std::regex("<[^>]*>"), " ");
  return std::regex_replace(text, std::regex("&nbsp;"), " ");
}

// Each search starts after the previous match, so a line listed twice must occur twice. ASSERT_NE
// leaves only this function; the calling test goes on after a failure.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = text.find(line, at);
    ASSERT_NE(std::string::npos, found) << "\"" << line << "\" missing or out of order in\n" << text;
    at = found + line.size();
  }
}

}  // namespace zant::test
