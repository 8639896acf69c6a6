// The whole engine on the headless back end (the start-up record's one switch) over the
// engine fixture's loose files: the kernel's files, store, log and file system are real,
// under a temporary home; window, graphics, audio, input and the OS cursor are headless. Every case starts with
// every accessor dead and the stage counters at 0, and ends with a shutdown.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineDesc.h"
#include "support/DebugCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "systems/EngineFactory.h"

namespace zant::test {

// Whether every os::, kernel::, resources:: and engine:: accessor is dead with a null pointer.
std::vector<std::string> LiveAccessors();

class EngineFixture : public ::testing::Test {
protected:
  EngineFixture();
  ~EngineFixture() override;

  void SetUp() override;
  void TearDown() override;

  // The start-up record as the program entry fills it, over the fixture's scripts.
  static EngineDesc FixtureDesc();

  std::string SaveFolder() const { return home / ".local/share/Maker/Engine/"; }
  std::string ReadLog() const { return ReadWholeFile(SaveFolder() + "log.html"); }
  // The fixture copy's folder; a case may change its files.
  std::string Data() const { return data.Path(); }

  TempFolder home;
  TempFolder data;  // a copy of the built fixture, the working folder while the case runs
  ScopedEnv home_env{"HOME", home.Path().c_str()};
  ScopedEnv data_env{"XDG_DATA_HOME", nullptr};
  ScopedEnv config_env{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv box_env{"ZANT_NO_MESSAGE_BOX", "1"};
  DebugCapture debug;
  EngineDesc desc = FixtureDesc();

private:
  std::string _old_folder;
};

// Positions of the lines in the log, in order; fails the test when one is missing or out
// of order.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines);

}  // namespace zant::test
