// The player's config.xml: read whatever the bytes, volumes in range, and what is written
// from the values reads back to them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/game/ConfigFileHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A broken promise is a finding like a crash: abort so libFuzzer keeps the input.
  if (!zant::test::CheckConfigInput(data, size).empty()) std::abort();
  return 0;
}
