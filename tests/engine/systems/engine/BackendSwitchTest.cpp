// The start-up record's back end is the one switch: with nothing else set for the
// platform, Headless runs the whole engine where no display and no sound device exist,
// and the default is still the real platform.
#include <ostream>
#include <string>
#include <vector>

#include "Engine.h"
#include "EngineFixture.h"
#include "core/crush_exception.h"
#include "kernel/kernel.h"
#include "support/ScopedEnv.h"
#include "systems/EngineState.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

struct BackendRow {
  const char* name;
  bool set_headless;  // false leaves the record's default
  bool starts;
  std::vector<std::string> started_lines;  // in the log, in order
};

void PrintTo(const BackendRow& row, std::ostream* out) { *out << row.name; }

class BackendSwitchTest : public EngineFixture, public ::testing::WithParamInterface<BackendRow> {
protected:
  // No way to any display or sound device: a real part would have to fail.
  ScopedEnv display_env{"DISPLAY", nullptr};
  ScopedEnv wayland_env{"WAYLAND_DISPLAY", nullptr};
  ScopedEnv video_env{"SDL_VIDEODRIVER", nullptr};
  ScopedEnv audio_env{"SDL_AUDIODRIVER", nullptr};
};

TEST_P(BackendSwitchTest, OneFieldChoosesThePlatformOfEveryPart) {
  const BackendRow& row = GetParam();
  // The fixture's record chooses Headless; the other row puts back a fresh record's value.
  desc.backend = row.set_headless ? Backend::Headless : EngineDesc().backend;

  bool started = true;
  try {
    InitEngine(desc);
  } catch (const core::crush_exception&) {
    started = false;
  }
  const bool all_up = started && kernel::window.IsAlive() && kernel::graphics.IsAlive() && kernel::audio.IsAlive() &&
                      kernel::input.IsAlive() && engine::cursor.IsAlive() && engine::loop.IsAlive();
  ShutdownEngine();

  EXPECT_EQ(row.starts, started);
  EXPECT_EQ(row.starts, all_up);
  const std::vector<std::string> live = LiveAccessors();
  EXPECT_TRUE(live.empty()) << live.front();
  const std::string log = ReadLog();
  ExpectInOrder(log, row.started_lines);
  // The usual last lines, whether or not every part came up.
  ExpectInOrder(log, {"Destroying engine kernel...", "All seems ok. Bye.", "Log off."});
}

const BackendRow kBackendRows[] = {
    {"HeadlessRunsEveryPart",
     true,
     true,
     {"Creating engine kernel...", "Input system (DirectInput 8.1) creating...", "Kernel initialized in ",
      "Resource manager initialized in ", "Engine systems initialized in ", "Destroying engine systems...",
      "Destroying resource manager..."}},
    // Real stays the default: it reaches for the display and finds none.
    {"RealIsTheDefault",
     false,
     false,
     {"Creating engine kernel...", "No display: set DISPLAY or run under Xvfb.", "Can't register window class"}},
};

INSTANTIATE_TEST_SUITE_P(Rows, BackendSwitchTest, ::testing::ValuesIn(kBackendRows),
                         [](const ::testing::TestParamInfo<BackendRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zant::test
