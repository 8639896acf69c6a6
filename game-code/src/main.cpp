// The game's program: one copy per user, the engine started over resources.pak beside
// the program, and the game run until its window closes. Arguments and the environment
// are not read here.
#include "EngineDesc.h"
#include "ProgramDesc.h"
#include "game_entry.h"
#include "platform/os/CInstanceLock.h"
#include "platform/os/CRaiseChannel.h"

int main(int /*argc*/, char** /*argv*/) {
  zant::platform::CInstanceLock lock;
  GameEntryHooks hooks = DefaultGameEntryHooks();
  hooks.acquire_lock = [&lock] {
    switch (lock.Acquire(kGameLockName)) {
      case zant::platform::InstanceLockResult::Acquired:
        return EntryLock::Acquired;
      case zant::platform::InstanceLockResult::HeldByAnother:
        return EntryLock::HeldByAnother;
      case zant::platform::InstanceLockResult::Failed:
        break;
    }
    return EntryLock::Failed;
  };
  hooks.release_lock = [&lock] { lock.Release(); };
  hooks.raise_other = [] { zant::platform::CRaiseChannel::SendRaise(kGameFullTitle); };
  hooks.fill_desc = [](zant::EngineDesc& desc) { zant::tools::FillProgramDesc(desc); };
  return RunGameEntry(hooks);
}
