/*
 * Takes the single-instance lock, brings up the engine, the controls and the game in that order,
 * runs the loop and shuts the engine down, going through a replaceable hook for these steps. The
 * default hooks call the engine and build the real game; a caller may replace them before the run.
 * The start-up record and the game live in an inner scope that ends before the engine does. An
 * exception in that stretch is logged, answered with a guarded shutdown and turned into status 1.
 */
#include "game_entry.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "Engine.h"
#include "EngineDesc.h"
#include "controls/game_controls.h"
#include "core/crush_exception.h"
#include "core/random.h"
#include "core/stopwatch.h"
#include "game.h"
#include "game_build_info.h"
#include "kernel/SafeLog.h"
#include "os/IOsSys.h"
#include "os/os.h"
#include "systems/ILoop.h"
#include "systems/engine.h"

using namespace zant;

namespace {

constexpr int kLoopFatalError = 3;
constexpr int kErrorBox = 2;
constexpr size_t kMaxDescription = 1023;
// The window icon drawn in the platform layer.
constexpr int kGameIconId = 107;

void ShowCrashBox(const std::string& text) {
  // With the system layer already down there is no box, and the log line written by the caller is
  // the only trace.
  if (os::sys.IsAlive()) os::sys->ShowMessage(kErrorBox, text.c_str(), "Crash");
}

// Lets no exception out, so the handler that calls it still sets the status and the lock is still
// released.
void ShutdownAfterFault(const GameEntryHooks& hooks) {
  try {
    hooks.shutdown_engine();
  } catch (...) {
    // A second shutdown takes down what the first one left.
    try {
      hooks.shutdown_engine();
    } catch (...) {}
  }
}

}  // namespace

GameEntryHooks DefaultGameEntryHooks() {
  GameEntryHooks hooks;
  hooks.acquire_lock = [] { return EntryLock::Acquired; };
  hooks.release_lock = [] {};
  hooks.raise_other = [] {};
  hooks.fill_desc = [](EngineDesc&) {};
  hooks.init_engine = [](const EngineDesc& desc) { InitEngine(desc); };
  hooks.shutdown_engine = [] { ShutdownEngine(); };
  // The engine's accessors are read when a hook runs, not when it is made, so the hooks can be
  // built before the engine exists.
  hooks.register_controls = [] { RegisterGameControls(*engine::controls.Get()); };
  hooks.make_game = [] { return std::shared_ptr<IRunnable>(std::make_shared<CGame>()); };
  hooks.run_loop = [](std::shared_ptr<IRunnable> game) { return engine::loop->Run(std::move(game)); };
  return hooks;
}

void FillGameDesc(EngineDesc& desc) {
  desc.title = std::string(kGameFullTitle) + " ver.1.0.RC";
  desc.pak.use_pak = true;
  desc.pak.pak_name = "resources.pak";
  desc.pak.folder_mode = 0;  // the program's folder becomes current
  desc.store.mode = 3;
  desc.store.store_folder_in_exec = "Save";
  desc.store.store_folder_in_work = std::string("Zolv/") + kGameFullTitle;
  desc.graphics.mode = 4;
  desc.graphics.depth_buffer = true;
  desc.graphics.windowed_vsync = false;
  desc.graphics.fullscreen_vsync = false;
  desc.graphics.desktop_fullscreen = true;
  desc.window.windowed = true;
  desc.window.class_name = kGameFullTitle;
  desc.window.caption = kGameFullTitle;
  desc.window.icon = kGameIconId;
  desc.sample_volume = 50;
  desc.music_volume = 10;
}

int RunGameEntry(const GameEntryHooks& hooks) {
  switch (hooks.acquire_lock()) {
    case EntryLock::HeldByAnother:
      hooks.raise_other();
      return 0;
    case EntryLock::Failed:
      // A lock that cannot be taken does not stop the game; only a lock held by another copy does.
      std::fprintf(stderr, "quillomar: cannot take the single-instance lock %s; running without it.\n", kGameLockName);
      break;
    case EntryLock::Acquired:
      break;
  }
  core::SeedRandom(0);
  int status = 0;
  try {
    core::StartTimer(1);
    core::StartTimer(2);
    int loop_state = 0;
    {
      EngineDesc desc;
      hooks.fill_desc(desc);
      // Runs after the hook, so the game's values win wherever both set the same field.
      FillGameDesc(desc);
      hooks.init_engine(desc);
      log::Message("Engine initialized in %5.3f seconds", static_cast<double>(core::GetTimerSeconds(1)));
      log::Custom(4, false, "Executable build information: %s", __TIME__ "/" __DATE__);
      log::Custom(4, false, "Version information:  %s", kGameVersionInfo);
      hooks.register_controls();
      std::shared_ptr<IRunnable> game = hooks.make_game();
      loop_state = hooks.run_loop(game);
      // The game is let go while the engine is still up. On an exception, unwinding does the same
      // before the handler shuts the engine down.
      game.reset();
    }
    hooks.shutdown_engine();
    // A fatal engine error ended the run: its box was shown and nothing was saved, but
    // the run did not succeed.
    status = loop_state == kLoopFatalError ? 1 : 0;
  } catch (const core::crush_exception& e) {
    log::Error(e.GetLine(), e.GetFile().c_str(), "%s", e.what());
    ShutdownAfterFault(hooks);
    status = 1;
  } catch (const std::bad_alloc&) {
    // Must stand before the std::exception handler, which would otherwise catch this derived type.
    log::Error("Program crashed - not enough memory.");
    ShowCrashBox("Program crushed - not enough memory.");
    ShutdownAfterFault(hooks);
    status = 1;
  } catch (const std::exception& e) {
    const std::string text = "Program crashed - " + std::string(e.what()).substr(0, kMaxDescription);
    log::Error("%s", text.c_str());
    ShowCrashBox(text);
    ShutdownAfterFault(hooks);
    status = 1;
  } catch (...) {
    log::Error("Program crashed - unknown exception.");
    ShowCrashBox("Program crushed - unknown exception.");
    ShutdownAfterFault(hooks);
    status = 1;
  }
  hooks.release_lock();
  return status;
}
