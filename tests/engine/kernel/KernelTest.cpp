/*
 * Drives the kernel's start and stop with recording doubles and checks event order, the stage
 * reached, which accessors are alive and what the parts were handed. SetUp installs a factory tied
 * to the fixture's recorder; a test then adjusts the start-up record or the recorder, starts the
 * kernel and reads the shared event list. To see a teardown alone, it notes the list's length
 * before DestroyKernel and compares what follows. Accessors, stage and factory are global, so each
 * test has to leave the kernel stopped for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineDesc.h"
#include "FakeKernelParts.h"
#include "core/crush_exception.h"
#include "kernel/Kernel.h"
#include "kernel/KernelState.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "support/DebugCapture.h"

namespace {

using namespace zant;
using Events = std::vector<std::string>;

// Every os:: and kernel:: accessor, to check they are all filled or all empty.
std::vector<bool> AccessorsAlive() {
  // The order matters when a comparison fails, since only positions are printed: 0 to 4 are the os
  // accessors, 5 to 7 store, log and file system, and 12 is the 3D graphics.
  return {os::io.IsAlive(),
          os::run.IsAlive(),
          os::sys.IsAlive(),
          os::mouse.IsAlive(),
          os::keyboard.IsAlive(),
          kernel::store.IsAlive(),
          kernel::log.IsAlive(),
          kernel::fs.IsAlive(),
          kernel::window.IsAlive(),
          kernel::window_internal.IsAlive(),
          kernel::graphics.IsAlive(),
          kernel::graphics_internal.IsAlive(),
          kernel::graphics3d.IsAlive(),
          kernel::audio.IsAlive(),
          kernel::input.IsAlive(),
          kernel::input_internal.IsAlive(),
          kernel::mouse.IsAlive(),
          kernel::keyboard.IsAlive()};
}

// 18 must equal the number of entries in AccessorsAlive. Vectors of different length compare
// unequal, so an accessor added there without a change here fails the tests.
const std::vector<bool> kAllEmpty(18, false);
const std::vector<bool> kAllAlive(18, true);

// Gives each test a fresh recorder and start-up record, and stops the kernel while both still
// exist.
class KernelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The factory keeps a pointer to recorder rather than a copy, so tests may set fail_at or
    // clear the events after this call.
    kernel_impl::SetKernelFactory(test::FakeKernelFactory(recorder));
    kernel_impl::kernel_stage = 0;
    desc.title = "Test Title";
  }

  void TearDown() override {
    DestroyKernel();  // harmless when the test already did it
    // Done after the kernel is gone, so that later code does not create doubles that would write
    // into this fixture's recorder.
    kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
  }

  // Starts the kernel; answers whether it threw the engine's fatal error.
  bool Start() {
    // Only the engine's fatal error is caught; any other exception escapes and fails the test.
    // Note the sense of the answer: false means the kernel is running.
    try {
      CreateKernel(desc);
      return false;
    } catch (const core::crush_exception&) {
      return true;
    }
  }

  // The events from this point on.
  Events Since(size_t mark) const { return Events(recorder.events.begin() + mark, recorder.events.end()); }

  // Must outlive the doubles, whose destructors append to it; TearDown destroys them before the
  // members go.
  test::KernelRecorder recorder;
  test::DebugCapture debug;
  EngineDesc desc;
};

// The accessors are global, so this also notices an earlier test in the same process that left a
// part alive.
TEST_F(KernelTest, AccessorsAreEmptyBeforeTheStart) {
  EXPECT_EQ(AccessorsAlive(), kAllEmpty);
  EXPECT_FALSE(kernel::IsLogAlive());
  EXPECT_EQ(os::io.Get(), nullptr);
}

TEST_F(KernelTest, NormalStartAndStopCreateInOrderAndTearDownInReverse) {
  ASSERT_FALSE(Start());
  // The log exists before the save folder is announced, and both log lines come before the file
  // system is made.
  EXPECT_EQ(recorder.events,
            (Events{"create os", "create store", "create html log", "log Header: Creating engine kernel...",
                    "log Custom: Save folder: /save/", "create file system", "create window", "create graphics",
                    "create audio", "create input"}));
  // One for each part made: OS services, store, log, file system, window, graphics, audio and
  // input.
  EXPECT_EQ(kernel_impl::kernel_stage, 8);
  EXPECT_EQ(AccessorsAlive(), kAllAlive);
  EXPECT_TRUE(kernel::IsLogAlive());
  EXPECT_EQ(kernel_impl::GetApplicationTitle(), "Test Title");

  const size_t mark = recorder.events.size();
  DestroyKernel();
  // The farewell line falls after the file system is gone but before the log is destroyed. The
  // store and the OS services outlast the log.
  EXPECT_EQ(Since(mark), (Events{"log Header: Destroying engine kernel...", "destroy input", "destroy audio",
                                 "destroy graphics", "destroy window", "destroy file system",
                                 "log Header: All seems ok. Bye.", "destroy html log", "destroy store", "destroy os"}));
  EXPECT_EQ(AccessorsAlive(), kAllEmpty);
  EXPECT_EQ(core::GetFailureHandler(), nullptr);
  EXPECT_EQ(kernel_impl::kernel_stage, 8);  // the teardown never lowers it
}

TEST_F(KernelTest, TheRecordsBackEndReachesEveryPlatformPart) {
  // The start-up record and the platform layer have separate Backend enums, so a row holds the
  // expected value in both.
  struct Row {
    const char* name;
    bool set_headless;
    Backend expected;
    platform::Backend expected_platform;
  };
  for (const Row& row : {Row{"default", false, Backend::Real, platform::Backend::Real},
                         Row{"headless", true, Backend::Headless, platform::Backend::Headless}}) {
    SCOPED_TRACE(row.name);
    EngineDesc record;
    if (row.set_headless) record.backend = Backend::Headless;
    // Assigns into the same object, so the factory's pointer stays valid while the previous row's
    // events and arguments are wiped.
    recorder = test::KernelRecorder{};
    // Start from the other value, so a part that never heard of the choice shows.
    recorder.os_backend = row.set_headless ? Backend::Real : Backend::Headless;
    recorder.window.backend = recorder.audio.backend = recorder.input.backend =
        row.set_headless ? platform::Backend::Real : platform::Backend::Headless;
    // Called directly rather than through Start, which would use the fixture's record instead of
    // this row's.
    CreateKernel(record);
    DestroyKernel();
    EXPECT_EQ(recorder.os_backend, row.expected);
    EXPECT_EQ(recorder.window.backend, row.expected_platform);
    EXPECT_EQ(recorder.audio.backend, row.expected_platform);
    EXPECT_EQ(recorder.input.backend, row.expected_platform);
  }
}

TEST_F(KernelTest, FailureAtEachStageUndoesExactlyTheStagesBeforeIt) {
  // stage is the number of stages finished before the failing one, and teardown is the exact list
  // of events DestroyKernel must then add.
  struct Case {
    const char* failing;
    int stage;
    Events teardown;
  };
  // Take "window": stage 4 means OS services, store, log and file system exist, so the teardown
  // removes those four in reverse and nothing else. The first two cases have no log lines, because
  // no log has been made yet.
  const Case cases[] = {
      {"store", 1, {"destroy os"}},
      {"html log", 2, {"destroy store", "destroy os"}},
      {"file system",
       3,
       {"log Header: Destroying engine kernel...", "log Header: All seems ok. Bye.", "destroy html log",
        "destroy store", "destroy os"}},
      {"window",
       4,
       {"log Header: Destroying engine kernel...", "destroy file system", "log Header: All seems ok. Bye.",
        "destroy html log", "destroy store", "destroy os"}},
      {"graphics",
       5,
       {"log Header: Destroying engine kernel...", "destroy window", "destroy file system",
        "log Header: All seems ok. Bye.", "destroy html log", "destroy store", "destroy os"}},
      {"audio",
       6,
       {"log Header: Destroying engine kernel...", "destroy graphics", "destroy window", "destroy file system",
        "log Header: All seems ok. Bye.", "destroy html log", "destroy store", "destroy os"}},
      {"input",
       7,
       {"log Header: Destroying engine kernel...", "destroy audio", "destroy graphics", "destroy window",
        "destroy file system", "log Header: All seems ok. Bye.", "destroy html log", "destroy store", "destroy os"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.failing);
    recorder.events.clear();
    recorder.fail_at = test.failing;
    // Fatal on purpose of the loop: if the start succeeded, the stage and teardown checks below
    // would say nothing about this failure.
    ASSERT_TRUE(Start());
    EXPECT_EQ(kernel_impl::kernel_stage, test.stage);
    // The handler, installed before the first stage, saw the failure.
    EXPECT_EQ(recorder.events.back(), std::string("handler 0: cannot create ") + test.failing);

    // Taken after the failure, so the creation events and the handler line stay out of the
    // comparison.
    const size_t mark = recorder.events.size();
    DestroyKernel();
    EXPECT_EQ(Since(mark), test.teardown);
    EXPECT_EQ(AccessorsAlive(), kAllEmpty);
    EXPECT_EQ(core::GetFailureHandler(), nullptr);
  }
}

TEST_F(KernelTest, FailureOfTheOsServicesLeavesNothingToUndo) {
  recorder.fail_at = "os";
  ASSERT_TRUE(Start());
  EXPECT_EQ(kernel_impl::kernel_stage, 0);
  DestroyKernel();
  // Covers the start and the stop together. Not even a handler line is expected, unlike a failure
  // at any of the later stages.
  EXPECT_EQ(recorder.events, Events{});
  EXPECT_EQ(AccessorsAlive(), kAllEmpty);
}

TEST_F(KernelTest, EmptyLogMadeBeforeTheSaveFolderFailsIsStillDestroyed) {
  desc.log.enabled = false;
  recorder.fail_save_folder = true;
  ASSERT_TRUE(Start());
  // The log exists although its stage is not finished: the same number as when the html log itself
  // fails, where there is nothing to destroy. The stage alone therefore cannot tell the teardown
  // whether a log is there.
  EXPECT_EQ(kernel_impl::kernel_stage, 2);
  EXPECT_TRUE(kernel::IsLogAlive());

  const size_t mark = recorder.events.size();
  DestroyKernel();
  // Having a live log, the teardown writes both of its lines even though no later part was made.
  EXPECT_EQ(Since(mark), (Events{"log Header: Destroying engine kernel...", "log Header: All seems ok. Bye.",
                                 "destroy empty log", "destroy store", "destroy os"}));
  EXPECT_FALSE(kernel::IsLogAlive());
  EXPECT_EQ(AccessorsAlive(), kAllEmpty);
}

TEST_F(KernelTest, LogSettingChoosesTheLogClass) {
  struct Case {
    bool enabled;
    const char* created;
  };
  for (const Case& test : {Case{true, "create html log"}, Case{false, "create empty log"}}) {
    recorder.events.clear();
    desc.log.enabled = test.enabled;
    desc.log.file_name = "game_log.html";
    ASSERT_FALSE(Start());
    // Index 2 is the third event, after "create os" and "create store".
    EXPECT_EQ(recorder.events[2], test.created);
    // The header lines are written whichever log was made.
    EXPECT_EQ(recorder.events[3], "log Header: Creating engine kernel...");
    // Only the html creation call writes this field and the recorder is not reset between rows, so
    // in the second row it would still show the first row's name.
    if (test.enabled) {
      EXPECT_EQ(recorder.html_log_name, "game_log.html");
    }
    DestroyKernel();
  }
}

TEST_F(KernelTest, PakSettingsReachTheFileSystem) {
  struct Case {
    bool use_pak;
    bool name_given;
    int folder_mode;
  };
  // With use_pak off, the name in the record must be withheld and a null pointer passed. Both
  // folder modes differ from the recorder's initial -1, so a value that never arrived would show.
  for (const Case& test : {Case{true, true, 0}, Case{false, false, 1}}) {
    desc.pak.use_pak = test.use_pak;
    desc.pak.pak_name = "resources.pak";
    desc.pak.folder_mode = test.folder_mode;
    ASSERT_FALSE(Start());
    EXPECT_EQ(recorder.pak_name_given, test.name_given);
    if (test.name_given) {
      EXPECT_EQ(recorder.pak_name, "resources.pak");
    }
    EXPECT_EQ(recorder.folder_mode, test.folder_mode);
    DestroyKernel();
  }
}

// Nearly all values differ from the record's defaults, such as graphics mode 2 instead of 4 and
// volume 50 instead of 100, so a field that is not passed on fails its check.
TEST_F(KernelTest, EachPartGetsItsRecordFromTheStartUpRecord) {
  // Used only for their addresses, as window handles. Two separate variables show that the
  // window's parent and the input window are not mixed up.
  int host = 0, input_host = 0;
  desc.store = {3, "Save", "Maker/Product"};
  desc.graphics.mode = 2;
  desc.graphics.desktop_fullscreen = false;
  desc.graphics.letterbox = false;
  desc.graphics.windowed_swap = 1;
  desc.graphics.fullscreen_swap = 3;
  desc.graphics.windowed_vsync = true;
  desc.graphics.fullscreen_vsync = true;
  desc.graphics.extra_back_buffer = false;
  desc.graphics.depth_buffer = true;
  desc.graphics.clipping = true;
  desc.graphics.hardware_vertex_processing = true;
  desc.graphics.gamma = 7;
  // In order: parent, windowed, class name, caption, icon.
  desc.window = {&host, false, "Class", "Caption", 107};
  desc.frequency = 22050;
  desc.sample_volume = 50;
  desc.music_volume = 10;
  desc.max_channels = 6;
  desc.music_in_memory = true;
  desc.driven_audio = true;
  desc.input_window = &input_host;
  desc.mouse_speed = 12;
  desc.mouse_buttons = 2;
  ASSERT_FALSE(Start());

  EXPECT_EQ(recorder.store.mode, 3);
  EXPECT_EQ(recorder.store.store_folder_in_exec, "Save");
  EXPECT_EQ(recorder.store.store_folder_in_work, "Maker/Product");

  const kernel_impl::WindowPartDesc& window = recorder.window;
  // The window's record is put together from two sources: mode and desktop_fullscreen come from
  // the graphics settings, the rest from the window settings.
  EXPECT_EQ(window.mode, 2);
  EXPECT_FALSE(window.windowed);
  EXPECT_FALSE(window.desktop_fullscreen);
  EXPECT_EQ(window.parent, &host);
  EXPECT_EQ(window.class_name, "Class");
  EXPECT_EQ(window.caption, "Caption");
  EXPECT_EQ(window.icon, 107);

  const GraphicsDesc& graphics = recorder.graphics;
  EXPECT_EQ(graphics.mode, 2);
  EXPECT_FALSE(graphics.letterbox);
  EXPECT_EQ(graphics.windowed_swap, 1);
  EXPECT_EQ(graphics.fullscreen_swap, 3);
  EXPECT_TRUE(graphics.windowed_vsync);
  EXPECT_TRUE(graphics.fullscreen_vsync);
  EXPECT_FALSE(graphics.extra_back_buffer);
  EXPECT_TRUE(graphics.depth_buffer);
  EXPECT_TRUE(graphics.clipping);
  EXPECT_TRUE(graphics.hardware_vertex_processing);
  EXPECT_EQ(graphics.gamma, 7);

  const kernel_impl::AudioPartDesc& audio = recorder.audio;
  EXPECT_TRUE(audio.enabled);
  // Stays null even though the record names a parent window and an input window; neither is passed
  // on to audio.
  EXPECT_EQ(audio.window, nullptr);
  EXPECT_EQ(audio.frequency, 22050);
  EXPECT_EQ(audio.sample_volume, 50);
  EXPECT_EQ(audio.music_volume, 10);
  EXPECT_EQ(audio.max_channels, 6);
  EXPECT_TRUE(audio.music_in_memory);
  EXPECT_TRUE(audio.driven);

  EXPECT_EQ(recorder.input.window, &input_host);
  EXPECT_EQ(recorder.input.mouse_speed, 12);
  EXPECT_EQ(recorder.input.mouse_buttons, 2);
}

// Pins the values a game gets when it sets nothing. A fresh record is used because SetUp has
// already changed the fixture's title, and no kernel is started.
TEST_F(KernelTest, StartUpRecordDefaults) {
  const EngineDesc defaults;
  EXPECT_EQ(defaults.store.mode, 0);
  EXPECT_EQ(defaults.store.store_folder_in_work, "Zolv/Undefined");
  EXPECT_TRUE(defaults.log.enabled);
  EXPECT_EQ(defaults.log.file_name, "log.html");
  // Off by default, so the file system is handed no pak name and "data.pak" matters only once this
  // is switched on.
  EXPECT_FALSE(defaults.pak.use_pak);
  EXPECT_EQ(defaults.pak.pak_name, "data.pak");
  EXPECT_EQ(defaults.pak.folder_mode, 1);
  EXPECT_EQ(defaults.frequency, 44100);
  EXPECT_EQ(defaults.sample_volume, 100);
  EXPECT_EQ(defaults.music_volume, 100);
  EXPECT_EQ(defaults.max_channels, 4);
  EXPECT_FALSE(defaults.driven_audio);
  // The smoke test depends on this value: it leaves the mode alone and expects a width of 1024.
  EXPECT_EQ(defaults.graphics.mode, 4);
  EXPECT_TRUE(defaults.graphics.letterbox);
  EXPECT_TRUE(defaults.graphics.desktop_fullscreen);
  EXPECT_TRUE(defaults.window.windowed);
  EXPECT_EQ(defaults.window.class_name, "Unnamed Game");
  EXPECT_EQ(defaults.window.caption, "Unnamed Game Title");
  EXPECT_EQ(defaults.mouse_speed, 0);
  // Exact comparison works for these floats, since 60 has an exact binary representation.
  EXPECT_EQ(defaults.resources.sprite_time_base, 60.0f);
  EXPECT_EQ(defaults.magic.atlas_width, 1024);
  EXPECT_EQ(defaults.loop.fps, 60.0f);
  EXPECT_TRUE(defaults.loop.clear);
  EXPECT_FALSE(defaults.cursor.custom_cursor);
}

}  // namespace
