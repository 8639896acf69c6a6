// The store's load path over a save folder in memory: the profile list (its header and
// body, kept aside and rebuilt when damaged), then the current player's file, loaded as
// the game's start-up loads them, saved, and started again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/game/user/ProfilesFolderHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckProfilesFolderInput(data, size).empty())) std::abort();
  return 0;
}
