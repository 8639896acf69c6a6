// The whole kernel with its real parts, chosen by the start-up record's back end alone:
// OS services, store, log and file system on the real files under a temporary home;
// window, graphics, audio and input headless (a display without a screen, a mixer
// without a device, scripted input).
#include <gtest/gtest.h>

#include <string>

#include "EngineDesc.h"
#include "core/crush_exception.h"
#include "kernel/Kernel.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelState.h"
#include "kernel/kernel.h"
#include "kernel/window/impl/CWinWindow.h"
#include "os/os.h"
#include "platform/Backends.h"
#include "platform/window/headless/CHeadlessDisplay.h"
#include "support/DebugCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

using namespace zant;

// Runs the default factory against a temporary home. The constructor fills a start-up record that
// tests may still change before they call CreateKernel.
class KernelSmokeTest : public ::testing::Test {
protected:
  KernelSmokeTest() {
    // The stage is process-wide and the teardown does not lower it, so a value left by an earlier
    // test has to be cleared here.
    kernel_impl::kernel_stage = 0;
    desc.backend = Backend::Headless;
    desc.title = "Smoke";
    desc.window.caption = "Smoke window";
    desc.store.mode = 1;  // application data, which lies under the temporary home
    desc.store.store_folder_in_work = "Maker/Smoke";
    desc.pak.use_pak = true;
    // No such file is there, so the start has to carry on without a pak and log the "not found"
    // line that the first test looks for.
    desc.pak.pak_name = "missing.pak";
    desc.pak.folder_mode = 2;  // the test's working folder stays as it is
  }

  void SetUp() override { kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory()); }

  // Runs even when an assertion ended the test early or CreateKernel threw. It comes before the
  // members are destroyed, so the kernel shuts down while the temporary home and its environment
  // are still in place.
  void TearDown() override {
    DestroyKernel();
    kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  }

  // Mirrors what store mode 1 should choose: the per-user data folder under HOME, then
  // "Maker/Smoke" from the record, with a closing slash so that a file name can be appended
  // directly.
  std::string SaveFolder() const { return home / ".local/share/Maker/Smoke/"; }

  // Must stay above home_env: members are built in declaration order, and home_env reads this
  // path. Destruction runs in reverse, so the folder outlives the changed environment.
  test::TempFolder home;
  test::ScopedEnv home_env{"HOME", home.Path().c_str()};
  // By the XDG convention this variable overrides $HOME/.local/share, so a value from the
  // developer's session could move the save folder away from SaveFolder().
  test::ScopedEnv data_env{"XDG_DATA_HOME", nullptr};
  test::ScopedEnv config_env{"XDG_CONFIG_HOME", nullptr};
  test::ScopedEnv box_env{"ZANT_NO_MESSAGE_BOX", "1"};
  test::DebugCapture debug;
  EngineDesc desc;
};

TEST_F(KernelSmokeTest, StartAndStopWriteTheLogFromFirstToLastLine) {
  CreateKernel(desc);
  EXPECT_STREQ(kernel::store->GetSaveFolder(), SaveFolder().c_str());
  EXPECT_TRUE(kernel::fs.IsAlive());
  EXPECT_FALSE(kernel::fs->IsFilePacked("settings/graphics.xml"));
  ASSERT_TRUE(kernel::window.IsAlive());
  EXPECT_EQ(kernel::window->GetTitle(), "Smoke window");
  ASSERT_TRUE(kernel::audio.IsAlive());
  EXPECT_EQ(kernel::audio->GetSoundVolume(), desc.sample_volume);
  ASSERT_TRUE(kernel::input.IsAlive());
  EXPECT_FALSE(kernel::keyboard->IsAnyKeyDown());
  ASSERT_TRUE(kernel::graphics.IsAlive());
  // The record's graphics mode is left at its default, which is 4.
  EXPECT_EQ(kernel::graphics->GetWidth(), 1024);  // screen mode 4
  EXPECT_TRUE(kernel::graphics_internal.IsAlive());
  EXPECT_FALSE(kernel::graphics3d.IsAlive());  // no 3D bridge is registered
  kernel::graphics->BeginScene();
  kernel::graphics->Clear(0xFF000000, 1);
  kernel::graphics->EndScene();
  // Has to happen before the file is read, because the destroying lines, "Log off." and the
  // closing tags belong to the shutdown.
  DestroyKernel();

  for (bool alive : {os::io.IsAlive(), os::run.IsAlive(), os::sys.IsAlive(), os::mouse.IsAlive(),
                     os::keyboard.IsAlive(), kernel::store.IsAlive(), kernel::log.IsAlive(), kernel::fs.IsAlive(),
                     kernel::window.IsAlive(), kernel::input.IsAlive()})
    EXPECT_FALSE(alive);
  EXPECT_EQ(core::GetFailureHandler(), nullptr);

  const std::string log = test::ReadWholeFile(SaveFolder() + "log.html");
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // check.
  EXPECT_EQ(log.rfind("<Title>Log File</Title>\n", 0), 0u);
  const size_t on = log.find("Log on.");
  const size_t creating = log.find("Creating engine kernel...");
  const size_t folder = log.find("Save folder: " + SaveFolder());
  const size_t missing = log.find("File system: pak file missing.pak not found, work without it.");
  const size_t window = log.find("Window system (Windows common) creating...");
  const size_t graphics = log.find("Graphics system (DirectX 9) creating...");
  const size_t audio = log.find("Audio system (BASS 2.4.5) creating...");
  const size_t no_sound = log.find("using no sound.");
  const size_t input = log.find("Input system (DirectInput 8.1) creating...");
  const size_t input_off = log.find("Input system (DirectInput 8.1) destroying...");
  const size_t audio_off = log.find("Audio system (BASS) destroying...");
  const size_t graphics_off = log.find("Graphics system (DirectX 9) destroying...");
  const size_t window_off = log.find("Window system (Windows common) destroying...");
  const size_t bye = log.find("All seems ok. Bye.");
  const size_t off = log.find("Log off.");
  // Each line must be found before positions are compared: npos is the largest size_t, so a
  // missing line would pass as the later side of EXPECT_LT.
  for (size_t at : {on, creating, folder, missing, window, graphics, audio, no_sound, input, input_off, audio_off,
                    graphics_off, window_off, bye, off})
    ASSERT_NE(at, std::string::npos) << log;
  // The chain compares neighbours only, which is enough to fix the whole order: parts start as
  // window, graphics, audio, input and stop in reverse.
  EXPECT_LT(on, creating);
  EXPECT_LT(creating, folder);
  EXPECT_LT(folder, missing);
  EXPECT_LT(missing, window);
  EXPECT_LT(window, graphics);
  EXPECT_LT(graphics, audio);
  EXPECT_LT(audio, no_sound);
  EXPECT_LT(no_sound, input);
  EXPECT_LT(input, input_off);
  EXPECT_LT(input_off, audio_off);
  EXPECT_LT(audio_off, graphics_off);
  EXPECT_LT(graphics_off, window_off);
  EXPECT_LT(window_off, bye);
  EXPECT_LT(bye, off);
  // Both closing tags take 8 characters with their line break, hence 16. The lines found above
  // guarantee that the log is longer than that.
  EXPECT_EQ(log.substr(log.size() - 16), "</Body>\n</Html>\n");
}

TEST_F(KernelSmokeTest, StartUpRecordReachesTheParts) {
  // The two volumes differ from each other and from the default of 100, so swapped or dropped
  // values would show.
  desc.sample_volume = 50;
  desc.music_volume = 10;
  desc.log.enabled = false;
  CreateKernel(desc);
  EXPECT_EQ(kernel::audio->GetSoundVolume(), 50);
  EXPECT_EQ(kernel::audio->GetMusicVolume(), 10);
  // Switching the log off still leaves a live log object, so code that writes to it keeps working;
  // only the file is absent, as checked below.
  EXPECT_TRUE(kernel::log.IsAlive());
  DestroyKernel();
  EXPECT_FALSE(home.Has(".local/share/Maker/Smoke/log.html"));
  EXPECT_TRUE(home.Has(".local/share/Maker/Smoke"));  // the folder is still chosen and made
}

// A headless display that cannot make a window: the creation crash, named in the log,
// and a teardown that leaves every accessor empty.
std::unique_ptr<platform::IPlatformDisplay> DisplayWithoutWindows() {
  std::unique_ptr<platform::IPlatformDisplay> display = platform::CreateDisplay(platform::Backend::Headless);
  // The cast relies on the headless back end being asked for one line above; a different back end
  // would make it invalid.
  static_cast<platform::CHeadlessDisplay*>(display.get())->SetCreateFailure("no screen");
  return display;
}

TEST_F(KernelSmokeTest, AWindowThatCannotBeMadeIsAFatalReportNamedInTheLog) {
  // Starts from the default factory and replaces one call, so the parts before the window are real
  // and the log file is really written.
  kernel_impl::KernelFactory parts = kernel_impl::DefaultKernelFactory();
  parts.create_window = [](const kernel_impl::WindowPartDesc& window) {
    return kernel_impl::CreateWindowSystem(window, DisplayWithoutWindows());
  };
  kernel_impl::SetKernelFactory(parts);
  EXPECT_THROW(CreateKernel(desc), core::crush_exception);
  // Four stages were finished by then: OS services, store, log and file system.
  EXPECT_EQ(kernel_impl::kernel_stage, 4);
  // The caller has to stop the kernel after a failed start as well; here that also ends the log
  // before it is read.
  DestroyKernel();
  EXPECT_FALSE(kernel::log.IsAlive());
  EXPECT_FALSE(kernel::window.IsAlive());
  EXPECT_FALSE(os::io.IsAlive());
  const std::string log = test::ReadWholeFile(SaveFolder() + "log.html");
  EXPECT_NE(log.find("Crash: Can't create window"), std::string::npos) << log;
}

}  // namespace
