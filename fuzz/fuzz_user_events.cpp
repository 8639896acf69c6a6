// An event file as the event check reads it: parsed (a malformed text is an empty
// document), loaded through the real loader, its lists checked, and its saved state
// written, read into a second depot and written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/game/user/UserEventsHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckUserEventsInput(data, size).empty())) std::abort();
  return 0;
}
