// A player's file as the store reads it: opened plain or unscrambled, loaded into a fresh
// game root, and written back when it loads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/game/user/SavedRecordsHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckPlayersFileInput(data, size).empty())) std::abort();
  return 0;
}
