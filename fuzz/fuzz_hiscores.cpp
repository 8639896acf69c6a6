// The hiscores file as the game opens it: plain or unscrambled, loaded or fallen back to the
// default with its warning and kept aside, its tables checked, written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/game/user/HiscoresHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!(zant::test::CheckHiscoresFileInput(data, size).empty())) std::abort();
  return 0;
}
