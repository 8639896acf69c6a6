// The kernel with its real parts up to the graphics device (stages 0 to 5): OS services,
// store, log and file system on the real platform under a temporary home, the window and
// the graphics device on the headless display; audio and input are doubles.
#include <gtest/gtest.h>

#include <string>

#include "FakeKernelParts.h"
#include "core/crush_exception.h"
#include "kernel/Kernel.h"
#include "kernel/KernelState.h"
#include "kernel/kernel.h"
#include "kernel/window/impl/DisplayFactory.h"
#include "platform/Backends.h"
#include "os/os.h"
#include "support/DebugCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

using namespace zant;

class KernelSmokeTest : public ::testing::Test {
protected:
  KernelSmokeTest() {
    kernel_impl::kernel_stage = 0;
    desc.title = "Smoke";
    desc.window.caption = "Smoke window";
    desc.store.mode = 1;  // application data, which lies under the temporary home
    desc.store.store_folder_in_work = "Maker/Smoke";
    desc.pak.use_pak = true;
    desc.pak.pak_name = "missing.pak";
    desc.pak.folder_mode = 2;  // the test's working folder stays as it is
  }

  void SetUp() override {
    kernel_impl::SetDisplayFactory([] { return platform::CreateDisplay(platform::Backend::Headless); });
  }

  void TearDown() override {
    DestroyKernel();
    kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
    kernel_impl::SetDisplayFactory(nullptr);
  }

  // The engine's own parts up to the graphics device; doubles for audio and input.
  kernel_impl::KernelFactory RealUpToGraphics() {
    kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
    const kernel_impl::KernelFactory doubles = test::FakeKernelFactory(recorder);
    factory.create_audio = doubles.create_audio;
    factory.create_input = doubles.create_input;
    return factory;
  }

  std::string SaveFolder() const { return home / ".local/share/Maker/Smoke/"; }

  test::TempFolder home;
  test::ScopedEnv home_env{"HOME", home.Path().c_str()};
  test::ScopedEnv data_env{"XDG_DATA_HOME", nullptr};
  test::ScopedEnv config_env{"XDG_CONFIG_HOME", nullptr};
  test::ScopedEnv box_env{"ZANT_NO_MESSAGE_BOX", "1"};
  test::KernelRecorder recorder;
  test::DebugCapture debug;
  EngineDesc desc;
};

TEST_F(KernelSmokeTest, StartAndStopWriteTheLogFromFirstToLastLine) {
  kernel_impl::SetKernelFactory(RealUpToGraphics());
  CreateKernel(desc);
  EXPECT_STREQ(kernel::store->GetSaveFolder(), SaveFolder().c_str());
  EXPECT_TRUE(kernel::fs.IsAlive());
  EXPECT_FALSE(kernel::fs->IsFilePacked("settings/graphics.xml"));
  ASSERT_TRUE(kernel::window.IsAlive());
  EXPECT_EQ(kernel::window->GetTitle(), "Smoke window");
  ASSERT_TRUE(kernel::graphics.IsAlive());
  EXPECT_EQ(kernel::graphics->GetWidth(), 1024);  // screen mode 4
  EXPECT_TRUE(kernel::graphics_internal.IsAlive());
  EXPECT_FALSE(kernel::graphics3d.IsAlive());  // no 3D bridge is registered
  kernel::graphics->BeginScene();
  kernel::graphics->Clear(0xFF000000, 1);
  kernel::graphics->EndScene();
  DestroyKernel();

  for (bool alive : {os::io.IsAlive(), os::run.IsAlive(), os::sys.IsAlive(), os::mouse.IsAlive(),
                     os::keyboard.IsAlive(), kernel::store.IsAlive(), kernel::log.IsAlive(), kernel::fs.IsAlive(),
                     kernel::window.IsAlive(), kernel::input.IsAlive()})
    EXPECT_FALSE(alive);
  EXPECT_EQ(core::GetFailureHandler(), nullptr);

  const std::string log = test::ReadWholeFile(SaveFolder() + "log.html");
  EXPECT_EQ(log.rfind("<Title>Log File</Title>\n", 0), 0u);
  const size_t on = log.find("Log on.");
  const size_t creating = log.find("Creating engine kernel...");
  const size_t folder = log.find("Save folder: " + SaveFolder());
  const size_t missing = log.find("File system: pak file missing.pak not found, work without it.");
  const size_t window = log.find("Window system (Windows common) creating...");
  const size_t graphics = log.find("Graphics system (DirectX 9) creating...");
  const size_t graphics_off = log.find("Graphics system (DirectX 9) destroying...");
  const size_t window_off = log.find("Window system (Windows common) destroying...");
  const size_t bye = log.find("All seems ok. Bye.");
  const size_t off = log.find("Log off.");
  for (size_t at : {on, creating, folder, missing, window, graphics, graphics_off, window_off, bye, off})
    ASSERT_NE(at, std::string::npos) << log;
  EXPECT_LT(on, creating);
  EXPECT_LT(creating, folder);
  EXPECT_LT(folder, missing);
  EXPECT_LT(missing, window);
  EXPECT_LT(window, graphics);
  EXPECT_LT(graphics, graphics_off);
  EXPECT_LT(graphics_off, window_off);
  EXPECT_LT(window_off, bye);
  EXPECT_LT(bye, off);
  EXPECT_EQ(log.substr(log.size() - 16), "</Body>\n</Html>\n");
}

TEST_F(KernelSmokeTest, APartStillMissingIsAFatalReportNamedInTheLog) {
  kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  EXPECT_THROW(CreateKernel(desc), core::crush_exception);
  EXPECT_EQ(kernel_impl::kernel_stage, 6);
  DestroyKernel();
  EXPECT_FALSE(kernel::log.IsAlive());
  EXPECT_NE(test::ReadWholeFile(SaveFolder() + "log.html").find("Crash: Kernel part not available: audio"),
            std::string::npos);
}

}  // namespace
