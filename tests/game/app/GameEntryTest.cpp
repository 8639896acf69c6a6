// The program entry's body over injected hooks: the four handlers, the lock, the exit
// codes, and the start-up record the game fills.
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine.h"
#include "EngineDesc.h"
#include "ProgramDesc.h"
#include "core/crush_exception.h"
#include "game_entry.h"
#include "kernel/IFileSystem.h"
#include "kernel/IStore.h"
#include "kernel/IWindow.h"
#include "kernel/KernelFactory.h"
#include "kernel/kernel.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/os/headless/CHeadlessOs.h"
#include "platform/window/headless/CHeadlessWindow.h"
#include "resources/ICursorCache.h"
#include "resources/IFontCache.h"
#include "resources/IGuiCache.h"
#include "resources/ILocaleCache.h"
#include "resources/ISpriteCache.h"
#include "resources/ITextureCache.h"
#include "resources/resources.h"
#include "support/GameFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "systems/ILoop.h"
#include "systems/IRunnable.h"
#include "systems/engine.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

// Hooks that record what ran and throw where the case says.
struct EntryProbe {
  // Step adds the name before it throws, so a hook that fails is still listed.
  std::vector<std::string> calls;
  // Set only when the lock was acquired and cleared by release_lock; still true after a run, it
  // would mean a lock left behind.
  bool lock_held = false;
  EntryLock lock_answer = EntryLock::Acquired;
  // Compared with the names given to Step: fill, init, register, make and run. Lock, raise,
  // shutdown and unlock do not pass through Step and so cannot throw. Left empty, it matches no
  // hook.
  std::string throw_at;  // a hook name
  // Must be set along with throw_at, since calling an empty std::function throws
  // std::bad_function_call instead of the fault a case is about.
  std::function<void()> thrower;
  // What the loop hook returns: 1 leads to exit code 0, and 3 to exit code 1.
  int loop_answer = 1;

  void Step(const std::string& name) {
    calls.push_back(name);
    if (name == throw_at) thrower();
  }

  // The lambdas keep a pointer to this probe, so it must outlive the hooks and stay where it is.
  // They read its fields when called, not when made, so a case may still change them afterwards.
  GameEntryHooks Hooks() {
    GameEntryHooks hooks;
    hooks.acquire_lock = [this] {
      calls.push_back("lock");
      lock_held = lock_answer == EntryLock::Acquired;
      return lock_answer;
    };
    hooks.release_lock = [this] {
      calls.push_back("unlock");
      lock_held = false;
    };
    hooks.raise_other = [this] { calls.push_back("raise"); };
    hooks.fill_desc = [this](EngineDesc&) { Step("fill"); };
    hooks.init_engine = [this](const EngineDesc&) { Step("init"); };
    hooks.shutdown_engine = [this] { calls.push_back("shutdown"); };
    hooks.register_controls = [this] { Step("register"); };
    hooks.make_game = [this] {
      Step("make");
      // An empty pointer will do, because the loop hook below ignores its argument.
      return std::shared_ptr<IRunnable>();
    };
    hooks.run_loop = [this](std::shared_ptr<IRunnable>) {
      Step("run");
      return loop_answer;
    };
    return hooks;
  }
};

TEST(GameEntryTest, ANormalRunEndsWithZeroAndEverythingReleased) {
  EntryProbe probe;
  EXPECT_EQ(0, RunGameEntry(probe.Hooks()));
  // The lock encloses everything else: it is taken before the record is filled and given back only
  // after the engine is down.
  EXPECT_EQ((std::vector<std::string>{"lock", "fill", "init", "register", "make", "run", "shutdown", "unlock"}),
            probe.calls);
  EXPECT_FALSE(probe.lock_held);
}

TEST(GameEntryTest, AnotherCopyRunningEndsWithZeroAndTheEngineUntouched) {
  EntryProbe probe;
  probe.lock_answer = EntryLock::HeldByAnother;
  EXPECT_EQ(0, RunGameEntry(probe.Hooks()));
  // Neither shutdown nor unlock may appear: no engine was started, and the lock belongs to the
  // other copy.
  EXPECT_EQ((std::vector<std::string>{"lock", "raise"}), probe.calls);
}

TEST(GameEntryTest, NoLockFolderRunsUnguarded) {
  EntryProbe probe;
  probe.lock_answer = EntryLock::Failed;
  EXPECT_EQ(0, RunGameEntry(probe.Hooks()));
  // Index 5 follows lock, fill, init, register and make, so the run reached the loop by the same
  // path as with a lock.
  EXPECT_EQ("run", probe.calls[5]);
}

TEST(GameEntryTest, AFatalErrorInsideTheLoopIsAFailure) {
  EntryProbe probe;
  // Nothing is thrown here: the loop returns as usual, so the calls match a normal run and only
  // the exit code differs.
  probe.loop_answer = 3;
  EXPECT_EQ(1, RunGameEntry(probe.Hooks()));
  EXPECT_EQ((std::vector<std::string>{"lock", "fill", "init", "register", "make", "run", "shutdown", "unlock"}),
            probe.calls);
}

TEST(GameEntryTest, EveryHandlerShutsDownReleasesAndAnswersOne) {
  // Longer than the 1023 characters a message box keeps, so this row also covers a description
  // that has to be cut.
  const std::string long_text(2000, 'x');
  const struct {
    const char* what;
    std::function<void()> thrower;
  } faults[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }},
      {"runtime_error", [&long_text] { throw std::runtime_error(long_text); }},
      {"int", [] { throw 42; }},
      {"crush_exception", [] { throw core::crush_exception("here.cpp", 12, "broken"); }},
  };
  // Four faults at five places make 20 runs, each with a probe of its own.
  for (const auto& fault : faults) {
    for (const char* at : {"fill", "init", "register", "make", "run"}) {
      SCOPED_TRACE(std::string(fault.what) + " at " + at);
      EntryProbe probe;
      probe.throw_at = at;
      probe.thrower = fault.thrower;
      EXPECT_EQ(1, RunGameEntry(probe.Hooks()));
      // Counted from the end, because the calls before it depend on the place of the throw. A
      // fault at fill gives lock, fill, shutdown, unlock, so shutdown has to accept an engine that
      // was never started.
      EXPECT_EQ("shutdown", probe.calls[probe.calls.size() - 2]);
      EXPECT_EQ("unlock", probe.calls.back());
      EXPECT_FALSE(probe.lock_held);
    }
  }
}

TEST(GameEntryTest, AThrowingShutdownInAHandlerIsTriedOnce_More) {
  EntryProbe probe;
  probe.throw_at = "init";
  probe.thrower = [] { throw std::runtime_error("start"); };
  GameEntryHooks hooks = probe.Hooks();
  int shutdowns = 0;
  // Replaces the probe's own hook. The first call, made while the error "start" is being handled,
  // throws again; the second returns, which makes the count 2 and still lets the lock go.
  hooks.shutdown_engine = [&shutdowns] {
    if (++shutdowns == 1) throw std::runtime_error("shutdown");
  };
  EXPECT_EQ(1, RunGameEntry(hooks));
  EXPECT_EQ(2, shutdowns);
  EXPECT_FALSE(probe.lock_held);
}

TEST(GameEntryTest, TheRecordHoldsTheGamesValues) {
  EngineDesc desc;
  // The program's part is filled first and the game's on top of it, so where both set a field the
  // game's value stands.
  tools::FillProgramDesc(desc);
  FillGameDesc(desc);
  EXPECT_EQ("Quillomar ver.1.0.RC", desc.title);
  EXPECT_TRUE(desc.pak.use_pak);
  EXPECT_EQ("resources.pak", desc.pak.pak_name);
  EXPECT_EQ(0, desc.pak.folder_mode);
  EXPECT_EQ(3, desc.store.mode);
  EXPECT_EQ("Save", desc.store.store_folder_in_exec);
  EXPECT_EQ("Zolv/Quillomar", desc.store.store_folder_in_work);
  EXPECT_TRUE(desc.log.enabled);
  EXPECT_EQ("log.html", desc.log.file_name);
  EXPECT_EQ(4, desc.graphics.mode);
  EXPECT_TRUE(desc.graphics.depth_buffer);
  EXPECT_FALSE(desc.graphics.windowed_vsync);
  EXPECT_FALSE(desc.graphics.fullscreen_vsync);
  EXPECT_TRUE(desc.graphics.desktop_fullscreen);
  EXPECT_EQ(2, desc.graphics.windowed_swap);
  EXPECT_EQ(2, desc.graphics.fullscreen_swap);
  EXPECT_TRUE(desc.window.windowed);
  EXPECT_EQ("Quillomar", desc.window.class_name);
  EXPECT_EQ("Quillomar", desc.window.caption);
  EXPECT_EQ(107, desc.window.icon);
  EXPECT_EQ(50, desc.sample_volume);
  EXPECT_EQ(10, desc.music_volume);
  EXPECT_EQ(44100, desc.frequency);
  EXPECT_EQ(4, desc.max_channels);
  EXPECT_EQ("Settings/graphics.xml", desc.resources.textures.script);
  EXPECT_EQ("Settings/samples.xml", desc.resources.sounds.script);
  EXPECT_EQ("Settings/musics.xml", desc.resources.musics.script);
  EXPECT_EQ("Settings/graphics.xml", desc.resources.sprites.script);
  EXPECT_EQ("Settings/fonts.xml", desc.resources.fonts.script);
  EXPECT_EQ("Settings/locales.xml", desc.resources.locales.script);
  EXPECT_EQ("Settings/controls.xml", desc.resources.gui.script);
  EXPECT_EQ("Settings/cursors.xml", desc.resources.cursors.script);
  EXPECT_EQ("", desc.magic.script);
  EXPECT_EQ(1024, desc.magic.atlas_width);
  EXPECT_TRUE(desc.loop.clear);
  EXPECT_FLOAT_EQ(240.0f, desc.loop.fps);
  EXPECT_TRUE(desc.loop.show_debug_info);
  EXPECT_EQ("fps", desc.loop.text_style);
  EXPECT_EQ("default", desc.cursor.default_cursor);
  EXPECT_TRUE(desc.cursor.custom_cursor);
  EXPECT_EQ(Backend::Real, desc.backend);
}

// A record left at its defaults, with only the back end switched to the headless one: the
// program's folder (a temporary one here) becomes current and holds the save folder and
// the log; no archive; the engine's own window and frame rate; every cache empty, though
// the engine fixture's scripts lie at their usual places.
class DefaultRecordTest : public ::testing::Test {
protected:
  // Lays out the program folder and installs a kernel factory whose OS services name that folder
  // as the program's own. The factory must be in place before the test calls InitEngine.
  void SetUp() override {
    std::filesystem::copy(InBuildTree(ZANT_ENGINE_FIXTURE_DIR), program.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    program.WriteFile("loose.txt", "on disk");
    // Read before the engine starts, because the start changes the current folder; TearDown goes
    // back to it.
    _old_folder = std::filesystem::current_path().string();
    kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
    // A copy for the lambda, which then does not depend on the fixture object.
    const std::string folder = program.Path();
    factory.create_os_services = [folder](Backend) {
      auto os = std::make_unique<platform::CHeadlessOs>();
      os->SetExecFolder(folder);
      return os_impl::CreateOsServices(std::move(os), /*message_boxes=*/false);
    };
    kernel_impl::SetKernelFactory(factory);
  }
  // The engine goes down first, while the factory and folder it started with are still there. The
  // current folder is left last, before the member that owns it is destroyed.
  void TearDown() override {
    ShutdownEngine();
    kernel_impl::SetKernelFactory(kernel_impl::DefaultKernelFactory());
    std::filesystem::current_path(_old_folder);
  }

  TempFolder program;
  // Must stand above home_env, whose initializer reads its path; members are built in the order
  // they are declared and destroyed in reverse.
  TempFolder home;
  ScopedEnv home_env{"HOME", home.Path().c_str()};
  ScopedEnv box_env{"ZANT_NO_MESSAGE_BOX", "1"};

private:
  std::string _old_folder;
};

TEST_F(DefaultRecordTest, StartsOnLooseFilesBesideTheProgramWithEmptyCaches) {
  EngineDesc desc;
  desc.backend = Backend::Headless;
  InitEngine(desc);

  namespace fs = std::filesystem;
  // equivalent compares the folders on disk, not their spelling, so two ways of writing the same
  // path still match.
  EXPECT_TRUE(fs::equivalent(program.Path(), fs::current_path()));
  EXPECT_TRUE(fs::equivalent(program.Path(), kernel::store->GetSaveFolder()));
  ASSERT_TRUE(program.Has("log.html"));
  // The game's own record saves under .local/share in HOME; the default record must leave nothing
  // there.
  EXPECT_TRUE(home.Listing().find(".local") == std::string::npos) << home.Listing();
  EXPECT_NE(std::string::npos, program.Read("log.html").find("pak file (none) not found"));
  // Found yet not packed, which means it was read from the disk beside the program and not from an
  // archive.
  EXPECT_TRUE(kernel::fs->IsFileExist("loose.txt"));
  EXPECT_FALSE(kernel::fs->IsFilePacked("loose.txt"));

  EXPECT_EQ("Unnamed Game Title", kernel::window->GetTitle());
  EXPECT_TRUE(kernel::window->IsWindowed());
  EXPECT_EQ(1024, kernel::window->GetWidth(0));
  EXPECT_EQ(768, kernel::window->GetHeight(0));
  // The handle becomes the platform interface first and the headless class second. Neither cast is
  // checked at run time, so this holds only because the record asked for the headless back end.
  const auto* window = static_cast<const platform::CHeadlessWindow*>(
      static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle()));
  EXPECT_EQ("Unnamed Game Title", window->Desc().caption);
  EXPECT_EQ((platform::WindowSize{1024, 768}), window->Desc().size);
  // The engine's own rate; the game's record sets 240 instead.
  EXPECT_FLOAT_EQ(60.0f, engine::loop->GetFps());

  // What the fixture's scripts would give each cache.
  EXPECT_FALSE(resources::textures->GetTexture("white", 0));
  EXPECT_FALSE(resources::sprites->HasSprite("cursor"));
  EXPECT_EQ(nullptr, resources::fonts->GetFont("main").texture);
  EXPECT_FALSE(resources::locales->GetLocale("en"));
  EXPECT_TRUE(resources::cursors->GetCursor("trail").emitter.empty());
  EXPECT_EQ(nullptr, resources::gui->GetPanelKind("frame"));
}

// The real engine hooks over the headless back ends: a game whose first frame hits the
// engine's fatal error ends with 1, nothing saved, the engine down.
class GameEntryEngineTest : public GameEngineTest {};

// Throws out of its first Update and answers true to the window events. Its stopped flag tells
// whether the loop still called Stop after the error.
class CrashingGame : public IRunnable {
public:
  void ProcessInput(float) override {}
  bool Update(float) override { throw core::crush_exception("game.cpp", 7, "first frame"); }
  void Render() override {}
  void Start() override {}
  void Stop() override { stopped = true; }
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }
  bool stopped = false;
};

TEST_F(GameEntryEngineTest, AFatalFirstFrameEndsWithOneAndSavesNothing) {
  // Lock, game, record and engine start are replaced below; the real loop and shutdown stay in
  // place, as they are what this test is about.
  GameEntryHooks hooks = DefaultGameEntryHooks();
  bool held = false;
  hooks.acquire_lock = [&held] {
    held = true;
    return EntryLock::Acquired;
  };
  hooks.release_lock = [&held] { held = false; };
  auto game = std::make_shared<CrashingGame>();
  // The test keeps its own pointer, so it can still read stopped once the entry has let the game
  // go.
  hooks.make_game = [game] { return std::shared_ptr<IRunnable>(game); };
  const EngineDesc fixture = desc;
  hooks.fill_desc = [](EngineDesc&) {};
  // Ignores the record the entry passes and starts from the fixture's headless one, which was
  // copied into the lambda.
  hooks.init_engine = [fixture](const EngineDesc&) { InitEngine(fixture); };
  // InitEngine is called directly and not through StartEngine, so the test puts the fixture's
  // files on disk itself.
  for (const auto& [path, text] : files) data.WriteFile(path, text);
  EXPECT_EQ(1, RunGameEntry(hooks));
  EXPECT_FALSE(held);
  // Stop is where the real game saves, so leaving it out after a fatal error keeps a half-made
  // state off the disk.
  EXPECT_FALSE(game->stopped);
  EXPECT_FALSE(home.Has(".local/share/Zolv/Quillomar/config.xml"));
}

// The handlers' log lines once the log exists, and none before it.
TEST_F(GameEntryEngineTest, TheHandlersLogOnlyWhileTheLogLives) {
  const std::string runtime_text(2000, 'r');
  const struct {
    const char* name;
    // Chooses the hook that throws: register_controls, when the engine and its log are up, or
    // fill_desc, before either exists.
    bool after_log;
    std::function<void()> thrower;
    // Looked up only when after_log is true. The runtime_error row asks for 200 of its 2000
    // letters, because the log shortens its lines.
    std::string line;
  } rows[] = {
      {"crush after", true, [] { throw core::crush_exception("broken.cpp", 321, "fatal here"); }, "fatal here"},
      {"bad_alloc", true, [] { throw std::bad_alloc(); }, "Program crashed - not enough memory."},
      {"runtime_error", true, [&runtime_text] { throw std::runtime_error(runtime_text); },
       "Program crashed - " + std::string(200, 'r')},
      {"unknown", true, [] { throw 42; }, "Program crashed - unknown exception."},
      {"crush before", false, [] { throw core::crush_exception("broken.cpp", 321, "fatal here"); }, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Without this, a line left by an earlier row could satisfy the search, and the last row would
    // find an old log.html.
    std::filesystem::remove_all(SaveFolder());
    GameEntryHooks hooks = DefaultGameEntryHooks();
    const EngineDesc fixture = desc;
    hooks.fill_desc = [&row](EngineDesc&) {
      if (!row.after_log) row.thrower();
    };
    hooks.init_engine = [fixture](const EngineDesc&) { InitEngine(fixture); };
    hooks.register_controls = [&row] {
      if (row.after_log) row.thrower();
    };
    // Starts just before the entry runs, so the captured text holds this row's message box and
    // nothing from earlier rows.
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, RunGameEntry(hooks));
    const std::string box = testing::internal::GetCapturedStderr();  // unattended boxes
    const std::string log = LogText();
    if (row.after_log) {
      EXPECT_NE(std::string::npos, log.find(row.line)) << log;
      if (std::string(row.name) == "runtime_error") {
        // The box gets the description cut to 1023 characters (the log cuts its lines sooner).
        EXPECT_NE(std::string::npos, box.find("Program crashed - " + std::string(1023, 'r')));
        // With the check above this fixes the cut at exactly 1023: that many letters are there,
        // one more is not.
        EXPECT_EQ(std::string::npos, box.find(std::string(1024, 'r')));
      }
      if (std::string(row.name) == "bad_alloc") {
        // The box and the log word this message differently, so each is checked against its own
        // text.
        EXPECT_NE(std::string::npos, box.find("Program crushed - not enough memory."));
      }
      if (std::string(row.name) == "crush after") {
        // 321 is the line given to the exception; the log must carry the place as well as the
        // description.
        EXPECT_NE(std::string::npos, log.find("321"));
      }
      EXPECT_NE(std::string::npos, log.find("All seems ok. Bye."));  // shut down after the handler
    } else {
      EXPECT_FALSE(home.Has(".local/share/Zolv/Quillomar/log.html"));
    }
  }
}

}  // namespace
}  // namespace zant::test
