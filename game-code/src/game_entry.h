// The whole life of the game's process as one function over a few hooks, so that a test
// can put a fault at any step: one instance only, the engine up, the game's controls
// registered, the game run by the frame loop, and everything taken down however the run
// ended. The program's main passes the real lock and start-up record.
#pragma once

#include <functional>
#include <memory>

namespace zant {
struct EngineDesc;
class IRunnable;
}  // namespace zant

enum class EntryLock { Acquired, HeldByAnother, Failed };

struct GameEntryHooks {
  std::function<EntryLock()> acquire_lock;
  std::function<void()> release_lock;
  // Asks the copy that holds the lock to bring its window forward.
  std::function<void()> raise_other;
  // The parts of the record that come from outside the game (scripts, loop, cursor).
  std::function<void(zant::EngineDesc&)> fill_desc;
  std::function<void(const zant::EngineDesc&)> init_engine;
  std::function<void()> shutdown_engine;
  std::function<void()> register_controls;
  std::function<std::shared_ptr<zant::IRunnable>()> make_game;
  // The loop's run; answers its state (3 after a fatal engine error).
  std::function<int(std::shared_ptr<zant::IRunnable>)> run_loop;
};

// The engine's own start, stop, loop and the game object; the lock hooks answer
// Acquired and do nothing, and fill_desc does nothing.
GameEntryHooks DefaultGameEntryHooks();

// The game's own part of the start-up record: identity, pak, store, window, graphics,
// volumes.
void FillGameDesc(zant::EngineDesc& desc);

// 0 after a normal run or when another copy runs; 1 after a fault.
int RunGameEntry(const GameEntryHooks& hooks);

constexpr const char* kGameFullTitle = "Quillomar";
constexpr const char* kGameLockName = "Quillomar_Mutex";
